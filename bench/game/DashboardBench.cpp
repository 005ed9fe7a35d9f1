// The dashboard of the board scene through the software renderer at 540x960. The baseline is
// the empty frame (clear and present) on the same canvas.
//
// BM_DashboardRebuild: every page filled again as after a record load: each of the five boards
// hands its tiles to the dashboard (every entry bound anew and redrawn, the zone pages'
// completion and reward looked up), the category titles checked, and the next frame drawn.
// BM_DashboardJourneyFrame: the frames of a player's visit, drawn and timed one by one: the
// dashboard slides in, each tab is opened with its entries sliding in, the main page is
// filtered, a tile's journey is opened and closed again, and the dashboard closes. The time is
// per visit; `worstMs_<step>` is the slowest frame seen after that step over the whole run (a
// step's first frame includes the step itself, as a tap's frame does), `worstMs_board` the
// board's first frames after the scene loads, `worstMs_firstOpen` the first opening of all.
// BM_DashboardOpenFrame: a frame of the open dashboard at rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/support/BoardSceneBench.h"
#include "bench/support/JourneySteps.h"
#include "bench/support/SoftwareBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneHooks.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/views/UiPlatform.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/content/BoardInfo.h"
#include "game/core/GameManager.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TabGroup.h"
#include "game/screens/UIDashboardTile.h"

namespace {

using namespace engine;
using Canvas = benchsupport::SoftwareBackend;

class DashboardVisit : public benchsupport::BoardSceneBench {
public:
    explicit DashboardVisit(Canvas& canvas) : BoardSceneBench(canvas, 0x5eed) { CloseStartViews(); }

    DashboardViewController& Dashboard() { return *front_.dashboard.Get(); }
    NavigationManager& Nav() { return *NavigationManager::instance.Get(); }
    void Open() {
        Nav().GoToExperienceDashboard();
        Step(1.0);
    }
    std::size_t EntryCount() {
        std::size_t count = Dashboard().main_dashTiles.size();
        for (const auto& zone : Dashboard().zone_dashTiles) {
            count += zone.size();
        }
        return count;
    }
    // Every board hands its tiles to the dashboard again.
    void Rebuild() {
        for (const BoardInfo& board : BOARDS) {
            if (QuorvaleBoard* b = GameBoards::Get().GetBoardBySlug(board.slug)) {
                Dashboard().LoadDataIntoTiles(b->BoardTileList(), std::string(board.slug));
            }
        }
        Dashboard().UpdateMainDashTitles();
    }
};

void BM_DashboardEmptyFrame(benchmark::State& state) {
    Canvas& canvas = Canvas::Shared();
    for (auto _ : state) {
        canvas.canvas.RenderEmpty();
    }
}
BENCHMARK(BM_DashboardEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_DashboardRebuild(benchmark::State& state) {
    DashboardVisit visit(Canvas::Shared());
    visit.Open();
    if (visit.Nav().GetTopStackViewName() != NavigationManager::DASHBOARD_VIEW) {
        state.SkipWithError("the dashboard did not open");
        return;
    }
    for (auto _ : state) {
        visit.Rebuild();
        visit.Frame();
    }
    state.counters["entries"] = static_cast<double>(visit.EntryCount());
}
BENCHMARK(BM_DashboardRebuild)->Unit(benchmark::kMicrosecond);

void BM_DashboardOpenFrame(benchmark::State& state) {
    DashboardVisit visit(Canvas::Shared());
    visit.Open();
    for (auto _ : state) {
        visit.Frame();
    }
}
BENCHMARK(BM_DashboardOpenFrame)->Unit(benchmark::kMicrosecond);

void BM_DashboardJourneyFrame(benchmark::State& state) {
    DashboardVisit visit(Canvas::Shared());
    benchsupport::JourneySteps steps(Canvas::Shared(), [&] { visit.Frame(); });
    auto play = [&](const std::string& step, const std::function<void()>& act, int frameCount) {
        steps.Play(step, act, frameCount);
    };
    auto visitOnce = [&](const std::string& open) {
        play(
            open, [&] { visit.Nav().GoToExperienceDashboard(); }, 45);
        for (int tab = 1; tab <= 4; ++tab) {
            play(
                "tab", [&] { visit.Dashboard().ShowTab(tab); }, 30);
        }
        play(
            "tab", [&] { visit.Dashboard().ShowTab(0); }, 30);
        for (int filter : {3, 5, 0}) {
            play(
                "filter", [&] { visit.Dashboard().FilterMainDashboard(filter); }, 30);
        }
        play(
            "journey",
            [&] {
                if (UIDashboardTile* entry = visit.Dashboard().main_dashTiles.front().Get()) {
                    entry->button->Press();
                }
            },
            30);
        play(
            "back", [&] { visit.Nav().GoToPreviousScreen(); }, 30);
        play(
            "close", [&] { visit.Nav().GoToMainGame(); }, 30);
    };
    // The board as the player arrives on it, its first picture drawn, while the art is read
    // ahead; then the first opening, which shows the dashboard's pictures for the first time:
    // both timed apart.
    play(
        "board", [] {}, 30);
    visit.WaitForArt();
    visitOnce("firstOpen");
    steps.StartCounting();
    for (auto _ : state) {
        visitOnce("open");
    }
    steps.Report(state);
}
// A fixed count, so the run reported is the process's first: the first visit shows what a
// player's first visit costs (pictures, fonts and textures made on first use).
BENCHMARK(BM_DashboardJourneyFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
