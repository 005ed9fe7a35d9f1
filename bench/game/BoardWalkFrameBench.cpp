// One frame of the board scene in the middle of a walk, with the HUD, through the software
// renderer at 540x960: the engine's frame (RunFrame) plus drawing the board and the UI. The
// baseline is the empty frame (clear and present) on the same canvas. The scene is built as
// the game builds it, without a backend (the shipped economy and a local record); a new
// player picks a token, closes the tutorial and rolls, and the frames are timed while the
// token walks. When a walk ends, the timer pauses while the landing is played out as a player
// would (notices closed, the chance wheel spun and its prize claimed) and the dice roll again.
// Each repetition starts from the same seed, so repetitions walk the same way. The walk's
// frames draw the token hopping from tile to tile; the dice frame is timed the same way while
// the dice tumble through the air and come to rest, between a roll and the walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/support/BoardSceneBench.h"
#include "bench/support/SoftwareBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneHooks.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/views/UiPlatform.h"
#include "game/content/Enumerations.h"
#include "game/core/GameManager.h"
#include "game/play/BoardRenderer.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"

namespace {

using namespace engine;
using Enumerations::GameState;

using Canvas = benchsupport::SoftwareBackend;

constexpr std::uint64_t WALK_SEED = 0x5eed;

Canvas& SharedCanvas() {
    return Canvas::Shared();
}

class BoardWalk : public benchsupport::BoardSceneBench {
public:
    explicit BoardWalk(Canvas& canvas) : BoardSceneBench(canvas, WALK_SEED) {
        Press("dog");
        Press("Confirm");
        Press("Close Tutorial");
    }

    GameState State() const {
        const GameManager* gm = GameManager::instance.Get();
        return gm != nullptr ? gm->currentState : GameState{};
    }
    // Presses the active button of that name, as a click would, and lets the board settle.
    bool Press(const std::string& name) {
        Scene* scene = engine_.activeScene();
        GameObject* object = scene != nullptr ? scene->Find(name) : nullptr;
        ui::Button* button = object != nullptr ? object->GetComponent<ui::Button>() : nullptr;
        if (button == nullptr) {
            return false;
        }
        button->Press();
        Step(0.6);
        return true;
    }
    // Plays out the landing and rolls from IDLE; true once the dice are in the air.
    bool Roll() {
        for (int tries = 0; tries < 40 && State() != GameState::IDLE; ++tries) {
            // A landing's popups and views close by their buttons; the chance wheel is spun
            // and turns for a few seconds before its prize can be claimed.
            Press("OK") || Press("Close Journey") || Press("Close") || Press("Spin") ||
                Press("Claim");
            Step(0.5);
        }
        Scene* scene = engine_.activeScene();
        GameObject* object = scene != nullptr ? scene->Find("Roll Dice") : nullptr;
        ui::Button* button = object != nullptr ? object->GetComponent<ui::Button>() : nullptr;
        if (button == nullptr) {
            return false;
        }
        button->Press();
        Step(1.0 / 60.0);
        return State() == GameState::DICE;
    }
    // Plays out the landing, rolls from IDLE and runs until the token walks; false when the
    // board never got there.
    bool StartWalk() {
        if (!Roll()) {
            return false;
        }
        for (int i = 0; i < 600 && State() != GameState::PLAYERMOVE; ++i) {
            Step(1.0 / 60.0);
        }
        return State() == GameState::PLAYERMOVE;
    }
};

void BM_BoardEmptyFrame(benchmark::State& state) {
    Canvas& canvas = SharedCanvas();
    for (auto _ : state) {
        canvas.canvas.RenderEmpty();
    }
}
BENCHMARK(BM_BoardEmptyFrame);

void BM_BoardWalkFrameWithHud(benchmark::State& state) {
    BoardWalk walk(SharedCanvas());
    if (!walk.StartWalk()) {
        state.SkipWithError("the token never started walking");
        return;
    }
    int walks = 1;
    for (auto _ : state) {
        if (walk.State() != GameState::PLAYERMOVE) {
            state.PauseTiming();
            const bool walking = walk.StartWalk();
            state.ResumeTiming();
            if (!walking) {
                const std::string stuck = "the next walk never started (turn state " +
                                          std::to_string(static_cast<int>(walk.State())) + ")";
                state.SkipWithError(stuck.c_str());
                return;
            }
            ++walks;
        }
        walk.Frame();
    }
    state.counters["walks"] = walks;
    state.counters["boardRedraws"] = benchmark::Counter(
        static_cast<double>(BoardRenderer::instance ? BoardRenderer::instance->stillPictureRedraws()
                                                    : 0),
        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardWalkFrameWithHud)->Unit(benchmark::kMicrosecond);

void BM_BoardDiceFrameWithHud(benchmark::State& state) {
    BoardWalk walk(SharedCanvas());
    if (!walk.Roll()) {
        state.SkipWithError("the dice never rolled");
        return;
    }
    int rolls = 1;
    for (auto _ : state) {
        if (walk.State() != GameState::DICE) {
            state.PauseTiming();
            // The walk and its landing play out untimed; the next roll throws the dice again.
            for (int i = 0; i < 3600 && walk.State() == GameState::PLAYERMOVE; ++i) {
                walk.Step(1.0 / 60.0);
            }
            const bool rolled = walk.Roll();
            state.ResumeTiming();
            if (!rolled) {
                const std::string stuck = "the next roll never started (turn state " +
                                          std::to_string(static_cast<int>(walk.State())) + ")";
                state.SkipWithError(stuck.c_str());
                return;
            }
            ++rolls;
        }
        walk.Frame();
    }
    state.counters["rolls"] = rolls;
    state.counters["boardRedraws"] = benchmark::Counter(
        static_cast<double>(BoardRenderer::instance ? BoardRenderer::instance->stillPictureRedraws()
                                                    : 0),
        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardDiceFrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace
