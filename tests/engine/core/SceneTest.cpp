// Finding objects by name, path and tag; scene loading by name and index, single or additive.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class SceneTest : public ::testing::Test {
protected:
    ManualClock clock;
    Engine engine{clock};

    void SetUp() override {
        // Two objects share the name "Back" and the tag "Button", one of them under an inactive
        // parent, so a search that skips inactive objects finds one and a full search finds both.
        engine.scenes().Register("Board", [](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            GameObject& bar = canvas.CreateChild("Top Bar");
            bar.CreateChild("Back").SetTag("Button");
            GameObject& hidden = canvas.CreateChild("Hidden");
            hidden.SetActive(false);
            hidden.CreateChild("Back").SetTag("Button");
        });
        // Registered second, which makes it build index 1 in the additive load below.
        engine.scenes().Register("Minigame", [](Scene& s) { s.CreateObject("Rider"); });
    }
};

TEST_F(SceneTest, FindsByNamePathAndTag) {
    Scene& scene = engine.LoadSceneNow("Board");
    GameObject* back = scene.FindByPath("Canvas/Top Bar/Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Path(), "Canvas/Top Bar/Back");
    EXPECT_EQ(scene.Find("Back"), back);
    // The defaults differ: FindAll includes inactive objects unless told not to, while FindWithTag
    // leaves them out unless asked.
    EXPECT_EQ(scene.FindAll("Back").size(), 2u) << "inactive ones are found when asked";
    EXPECT_EQ(scene.FindAll("Back", false).size(), 1u);
    EXPECT_EQ(scene.FindWithTag("Button").size(), 1u);
    EXPECT_EQ(scene.FindWithTag("Button", true).size(), 2u);
    EXPECT_NE(scene.FindByPath("Canvas/Hidden/Back"), nullptr);
    EXPECT_EQ(scene.FindByPath("Canvas/Nope"), nullptr);
    EXPECT_EQ(scene.FindByPath(""), nullptr);
}

TEST_F(SceneTest, LoadsByIndexAndAdditively) {
    engine.LoadSceneNow("Board");
    engine.LoadScene(1, LoadSceneMode::Additive);
    engine.StepFrames(clock, 1);
    ASSERT_EQ(engine.loadedScenes().size(), 2u);
    // An additive load appends to the loaded scenes and leaves the active one as it was.
    EXPECT_EQ(engine.activeScene()->name(), "Board");
    EXPECT_EQ(engine.loadedScenes()[1]->name(), "Minigame");

    // Without a mode the load replaces both loaded scenes, not just the active one.
    engine.LoadScene("Minigame");
    engine.StepFrames(clock, 1);
    ASSERT_EQ(engine.loadedScenes().size(), 1u);
    EXPECT_EQ(engine.activeScene()->name(), "Minigame");
}

TEST_F(SceneTest, UnknownScenesAreLoggedAndIgnored) {
    ScopedLogCapture capture;
    engine.LoadSceneNow("Board");
    engine.LoadScene("Nowhere");
    engine.LoadScene(7);
    engine.StepFrames(clock, 1);
    // A request that can't be met keeps the current scene and leaves only a log entry, whether it
    // came by name or by index. LoadSceneNow throws instead.
    EXPECT_EQ(engine.activeScene()->name(), "Board");
    EXPECT_TRUE(capture.Sink().Contains("Nowhere", LogLevel::Error));
    EXPECT_TRUE(capture.Sink().Contains("build index 7", LogLevel::Error));
    EXPECT_THROW(engine.LoadSceneNow("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, SceneLoadedEventNamesTheNewScene) {
    std::vector<std::string> loaded;
    // Subscribed before the first load, as the event is raised for immediate loads as well as for
    // those done by a frame.
    engine.onSceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });
    engine.LoadSceneNow("Board");
    engine.LoadScene("Minigame");
    engine.StepFrames(clock, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Board", "Minigame"}));
}

}  // namespace
}  // namespace engine
