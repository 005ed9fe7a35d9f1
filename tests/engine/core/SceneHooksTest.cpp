// The current scene hooks: the most recently enabled hooks of the loaded objects, following a
// minigame root shown and hidden inside a scene, and scene loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneHooks.h"

namespace engine {
namespace {

class SceneHooksTest : public ::testing::Test {
protected:
    SceneHooksTest() {
        engine.scenes().Register("Board", [this](Scene& s) {
            board = &s.CreateObject("Board").AddComponent<SceneHooks>();
            GameObject& minigameRoot = s.CreateObject("Minigame");
            minigameRoot.SetActive(false);
            minigame = &minigameRoot.AddComponent<SceneHooks>();
        });
        engine.scenes().Register("Plain", [](Scene& s) { s.CreateObject("Nothing"); });
    }

    ManualClock clock;
    Engine engine{clock};
    SceneHooks* board = nullptr;
    SceneHooks* minigame = nullptr;
};

TEST_F(SceneHooksTest, TheMostRecentlyEnabledHooksAreCurrentUntilTheyGo) {
    EXPECT_EQ(engine.currentHooks(), nullptr);
    engine.LoadSceneNow("Board");
    EXPECT_EQ(engine.currentHooks(), board);

    // A minigame root shown inside the scene takes over, and hands back when it is hidden.
    minigame->gameObject().SetActive(true);
    EXPECT_EQ(engine.currentHooks(), minigame);
    minigame->gameObject().SetActive(false);
    EXPECT_EQ(engine.currentHooks(), board);

    // Hooks switched off leave no hooks behind, and come back when switched on again.
    board->SetEnabled(false);
    EXPECT_EQ(engine.currentHooks(), nullptr);
    board->SetEnabled(true);
    EXPECT_EQ(engine.currentHooks(), board);
}

TEST_F(SceneHooksTest, TheHooksFollowSceneLoads) {
    engine.LoadSceneNow("Board");
    minigame->gameObject().SetActive(true);
    engine.LoadScene("Plain");
    engine.StepFrames(clock, 1);
    ASSERT_EQ(engine.activeScene()->name(), "Plain");
    EXPECT_EQ(engine.currentHooks(), nullptr);
    engine.LoadScene("Board");
    engine.StepFrames(clock, 1);
    EXPECT_EQ(engine.currentHooks(), board);
}

}  // namespace
}  // namespace engine
