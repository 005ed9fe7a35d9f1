#pragma once
// Benchmark support: the board scene as the game builds it, without a backend (the shipped
// economy and a local record in a fresh folder), on a manual clock, drawn through a software
// canvas as the game draws a frame (the engine's frame, the scene's world hook, the UI), with
// the canvas's sprite library as the scene's, as the game gives it. The
// benchmarks of the board and its screens build on it; randomness is seeded first, so every
// run plays alike.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "bench/support/SoftwareBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneHooks.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/DrawList.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/UiPlatform.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/NavigationManager.h"

namespace benchsupport {

class BoardSceneBench {
public:
    BoardSceneBench(SoftwareBackend& canvas, std::uint64_t seed)
        : canvas_(canvas), ui_(engine_, canvas.fonts), prefs_(folder_.path()) {
        engine::Random::Shared().Seed(seed);
        settings_.assetFolder = engine::BuiltinAssetFolder();
        settings_.prefs = &prefs_;
        settings_.front = &front_;
        settings_.tileScreens = &tileScreens_;
        settings_.sprites = &canvas.sprites;
        scenes::RegisterBoardScreensScene(engine_.scenes(), ui_.popups, settings_);
        engine_.LoadSceneNow(scenes::BOARD_SCENE_NAME);
        Step(1.0);
    }
    BoardSceneBench(const BoardSceneBench&) = delete;
    BoardSceneBench& operator=(const BoardSceneBench&) = delete;

    // Closes what a new player starts with (the token choice, the tutorial) by going back.
    void CloseStartViews() {
        while (NavigationManager* nav = NavigationManager::instance.Get()) {
            if (nav->StackNames().empty()) {
                break;
            }
            nav->GoToPreviousScreen();
        }
        Step(1.0);
    }
    // Lets the art read ahead at scene load arrive, as it does while a player looks at the
    // board before opening a page.
    void WaitForArt() {
        const std::vector<std::string> folders = canvas_.sprites.FolderAtlasNames();
        for (const std::string& atlas : folders) {
            while (!canvas_.sprites.IsLoaded(atlas)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Step(1.0 / 60.0);
            }
        }
    }
    void Step(double seconds) { engine_.StepFrames(clock_, static_cast<int>(seconds * 60)); }
    // One frame, 1/60 s on, drawn in full as the game draws it.
    void Frame() {
        clock_.Advance(1.0 / 60.0);
        engine_.RunFrame();
        frame_.Clear();
        if (const engine::SceneHooks* hooks = engine_.currentHooks(); hooks && hooks->renderWorld) {
            hooks->renderWorld(frame_, canvas_.fonts);
        }
        ui_.ui.Render(frame_);
        canvas_.canvas.Render(frame_);
    }

protected:
    SoftwareBackend& canvas_;
    engine::ManualClock clock_;
    engine::Engine engine_{clock_};
    engine::views::UiPlatform ui_;
    BenchFolder folder_;
    engine::PreferenceStore prefs_;
    ScreensFrontEnd front_;
    TileJourneyScreens tileScreens_;
    scenes::BoardSceneSettings settings_;
    engine::DrawList frame_;
};

}  // namespace benchsupport
