// The framework's scene flow on the manual clock: the loader keeps its loading screen up until
// the new scene's main manager reports the start, a scene without one never ends the load, the
// bar fills in 100 steps (and, as a scene's loading screen, is not taken down part filled), and
// map scenes come and go on top of the current scene.
#include "game/minigames/framework/SceneFlow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/minigames/framework/Services.h"
#include "game/minigames/framework/StaticVariable.h"

namespace framework {
namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() {
        engine::Log::SetStderrEnabled(false);
        Services::Reset();
        StaticVariable::isLoaded = false;
        engine.scenes().Register("Start", [this](engine::Scene& scene) { BuildStart(scene); });
        engine.scenes().Register("Menu", [](engine::Scene& scene) {
            scene.CreateObject("MainManager").AddComponent<MainManager>();
        });
        engine.scenes().Register("Play", [](engine::Scene& scene) {
            scene.CreateObject("MainManager").AddComponent<MainManager>();
        });
        engine.scenes().Register("Silent", [](engine::Scene&) {});
        engine.scenes().Register("Map", [](engine::Scene& scene) { scene.CreateObject("Map"); });
        engine.LoadSceneNow("Start");
    }
    ~SceneFlowTest() override {
        Services::Reset();
        engine::Log::SetStderrEnabled(true);
    }
    void BuildStart(engine::Scene& scene) {
        engine::GameObject& screen = scene.CreateObject("Loading Canvas");
        engine::GameObject& barObject = engine::ui::MakeElement(screen, "Bar");
        auto& bar = barObject.AddComponent<engine::ui::Slider>();
        engine::GameObject& circle = screen.CreateChild("Circle");
        auto& load = scene.CreateObject("Loading").AddComponent<Loading>();
        load.bar = bar;
        load.circle = circle;
        engine::GameObject& loaderObject = scene.CreateObject("LoadSceneManager");
        loaderObject.SetActive(false);
        auto& l = loaderObject.AddComponent<LoadSceneManager>();
        l.canvas = screen;
        l.sceneNames = {"Start", "Menu", "Play", "Map", ""};
        loaderObject.SetActive(true);
        screen.DontDestroyOnLoad();
        screen.SetActive(false);
        loader = &l;
        loading = &load;
        canvas = &screen;
    }
    void Wait(double seconds) { engine.Advance(clock, seconds, 0.01); }
    std::string Active() const { return engine.activeScene()->name(); }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    LoadSceneManager* loader = nullptr;
    Loading* loading = nullptr;
    engine::GameObject* canvas = nullptr;
};

TEST_F(SceneFlowTest, LoadingScreenWaitsForTheNewSceneToReportItsStart) {
    EXPECT_EQ(Services::Find<ISceneManager>(), loader);
    EXPECT_EQ(loader->CurrentMap(), "NULL");
    Services::Find<ISceneManager>()->LoadGameplay();
    EXPECT_FALSE(StaticVariable::isLoaded);
    EXPECT_EQ(loader->CurrentSceneName(), "GAME");
    EXPECT_TRUE(loading->circle->activeSelf());
    EXPECT_FALSE(loading->bar->gameObject().activeSelf());
    Wait(0.05);
    EXPECT_FALSE(canvas->activeSelf());
    // The screen 0.1 s after the request, the load 0.1 s after that.
    Wait(0.1);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(Active(), "Start");
    Wait(0.1);
    EXPECT_EQ(Active(), "Play");
    // The scene's manager reports its start a second after its own start; the screen waits.
    Wait(0.9);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(StaticVariable::isLoaded);
    Wait(0.1);
    EXPECT_TRUE(StaticVariable::isLoaded);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(loader->busy());
    EXPECT_EQ(Services::Find<LoadSceneManager>(), loader) << "the loader survives the load";
}

TEST_F(SceneFlowTest, SceneWithoutAMainManagerKeepsTheLoadingScreenUp) {
    loader->sceneNames[2] = "Silent";
    loader->LoadGameplay();
    Wait(10);
    EXPECT_EQ(Active(), "Silent");
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(loader->busy());
}

TEST_F(SceneFlowTest, BarFillsInAHundredStepsAndOneMoreWaitBeforeItIsDone) {
    loading->SetLoadType(TypeLoading::Bar);
    EXPECT_TRUE(loading->bar->gameObject().activeSelf());
    EXPECT_FALSE(loading->circle->activeSelf());
    loading->OnLoading();
    int frames = 0;
    while (!loading->isDone && frames < 500) {
        engine.StepFrames(clock, 1, 0.01);
        ++frames;
    }
    EXPECT_EQ(loading->barSteps, 100);
    EXPECT_EQ(frames, 101);
    EXPECT_NEAR(loading->bar->value(), 1.0f, 1e-4f);

    loading->SetLoadType(TypeLoading::Circle);
    loading->OnLoading();
    Wait(0.95);
    EXPECT_FALSE(loading->isDone);
    Wait(0.1);
    EXPECT_TRUE(loading->isDone) << "the circle runs one second";
}

// The scene is in at once and reports its start 1 s later. The circle's wait ends with the load,
// so the screen goes as soon as the scene has reported; the bar keeps the screen up until it has
// filled (1.01 s after the load starts at 0.2 s) and the settling 0.5 s after that.
TEST_F(SceneFlowTest, EachSceneLoadsBehindItsOwnFormOfTheLoadingScreen) {
    struct Case {
        TypeLoading type;
        bool shownAt1_4;
    };
    for (const Case c : {Case{TypeLoading::Circle, false}, Case{TypeLoading::Bar, true}}) {
        SCOPED_TRACE(c.type == TypeLoading::Bar ? "bar" : "circle");
        loader->loadingTypes[1] = c.type;
        loading->bar->SetValue(1);  // where the last load left it
        const double start = clock.MonotonicSeconds();
        loader->LoadMain();
        Wait(0.15);
        EXPECT_TRUE(canvas->activeSelf());
        EXPECT_EQ(loading->bar->gameObject().activeSelf(), c.type == TypeLoading::Bar);
        EXPECT_EQ(loading->circle->activeSelf(), c.type == TypeLoading::Circle);
        if (c.type == TypeLoading::Bar) {
            EXPECT_EQ(loading->bar->value(), 0) << "the bar starts empty";
            Wait(0.55);
            EXPECT_NEAR(loading->bar->value(), 0.5f, 0.03f) << "half filled half way";
        }
        Wait(1.4 - (clock.MonotonicSeconds() - start));
        EXPECT_EQ(Active(), "Menu");
        EXPECT_TRUE(StaticVariable::isLoaded);
        EXPECT_EQ(canvas->activeSelf(), c.shownAt1_4);
        if (c.type == TypeLoading::Bar) {
            EXPECT_TRUE(loading->isDone);
            EXPECT_EQ(loading->barSteps, 100);
        }
        Wait(0.4);
        EXPECT_FALSE(canvas->activeSelf());
        EXPECT_FALSE(loader->busy());
    }
}

TEST_F(SceneFlowTest, MapComesOnTopAndUnloadingLeavesOnlyTheActiveScene) {
    loader->UnloadCurrentMap();
    Wait(0.05);
    EXPECT_EQ(engine.loadedScenes().size(), 1u) << "nothing to unload";
    loader->LoadMap(SceneName::MODEL_1);
    EXPECT_EQ(loader->CurrentMap(), "MODEL_1");
    Wait(0.2);
    ASSERT_EQ(engine.loadedScenes().size(), 2u);
    EXPECT_EQ(engine.loadedScenes()[1]->name(), "Map");
    engine::ScopedLogCapture log;
    loader->UnloadCurrentMap();
    EXPECT_EQ(loader->CurrentMap(), "NULL");
    Wait(0.05);
    EXPECT_EQ(engine.loadedScenes().size(), 1u);
    EXPECT_EQ(Active(), "Start");
    EXPECT_TRUE(log.Sink().Contains("<color=red>Map</color>", engine::LogLevel::Error));
}

}  // namespace
}  // namespace framework
