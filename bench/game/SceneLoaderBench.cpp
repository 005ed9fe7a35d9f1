// A scene change of the framework's demo: the gameplay scene opened again through the scene
// loader (the loading screen, the wait for the scene's start report, its frames drawn by the
// software renderer) against the baseline, a direct LoadScene of the same scene with the one
// frame that builds it. The frames run on the manual clock at 60 per second, so the loader's
// figure is the work of its ~1.2 simulated seconds; the counters give the frames and simulated
// seconds each change takes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "bench/support/SoftwareBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/DrawList.h"
#include "engine/views/UiPlatform.h"
#include "game/minigames/framework/SceneFlow.h"
#include "game/minigames/framework/Services.h"
#include "game/minigames/framework/StaticVariable.h"
#include "game/scenes/FrameworkDemoScene.h"

namespace {

using namespace engine;

class FrameworkDemo {
public:
    explicit FrameworkDemo(benchsupport::SoftwareBackend& canvas)
        : canvas_(canvas), ui_(engine_, canvas.fonts) {
        framework::Services::Reset();
        settings_.assetFolder = BuiltinAssetFolder();
        settings_.dataFolder = std::filesystem::temp_directory_path() /
                               ("quorvale-loader-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(settings_.dataFolder);
        std::filesystem::create_directories(settings_.dataFolder);
        scenes::RegisterFrameworkDemoScenes(engine_.scenes(), settings_);
        engine_.LoadSceneNow(scenes::FRAMEWORK_DEMO_SCENE);
        for (int i = 0; i < 600 && !ready(); ++i) {
            Frame();
        }
    }
    ~FrameworkDemo() { std::filesystem::remove_all(settings_.dataFolder); }

    bool ready() const {
        const auto* loader = framework::Services::Find<framework::LoadSceneManager>();
        return loader != nullptr && !loader->busy() && framework::StaticVariable::isLoaded &&
               engine_.activeScene()->name() == scenes::FRAMEWORK_GAME_SCENE;
    }
    // Frames until the loader has opened the gameplay scene again; the frames it took.
    int ChangeThroughLoader() {
        framework::Services::Find<framework::ISceneManager>()->LoadGameplay();
        int frames = 0;
        while (!ready() && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    void ChangeDirectly() {
        engine_.LoadScene(scenes::FRAMEWORK_GAME_SCENE);
        Frame();
    }
    void Frame() {
        clock_.Advance(1.0 / 60.0);
        engine_.RunFrame();
        frame_.Clear();
        ui_.ui.Render(frame_);
        canvas_.canvas.Render(frame_);
    }

private:
    benchsupport::SoftwareBackend& canvas_;
    ManualClock clock_;
    Engine engine_{clock_};
    views::UiPlatform ui_;
    scenes::FrameworkDemoSettings settings_;
    DrawList frame_;
};

void BM_SceneChangeDirectLoadScene(benchmark::State& state) {
    FrameworkDemo demo(benchsupport::SoftwareBackend::Shared());
    if (!demo.ready()) {
        state.SkipWithError("the demo never reached its gameplay scene");
        return;
    }
    for (auto _ : state) {
        demo.ChangeDirectly();
    }
    state.counters["frames"] = 1;
}
BENCHMARK(BM_SceneChangeDirectLoadScene)->Unit(benchmark::kMillisecond);

void BM_SceneChangeThroughLoader(benchmark::State& state) {
    FrameworkDemo demo(benchsupport::SoftwareBackend::Shared());
    if (!demo.ready()) {
        state.SkipWithError("the demo never reached its gameplay scene");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        frames = demo.ChangeThroughLoader();
    }
    state.counters["frames"] = frames;
    state.counters["simulated_s"] = frames / 60.0;
}
BENCHMARK(BM_SceneChangeThroughLoader)->Unit(benchmark::kMillisecond);

}  // namespace
