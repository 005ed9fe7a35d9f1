// One whole frame of the UI gallery with every view shown (stacked, as a busy screen would
// be): update, layout, draw-list building and the software renderer at 540x960, against an
// empty frame (clear and present) on the same canvas. The empty frame is also timed inside
// the gallery benchmark, so its "ratio" counter compares two figures of the same run.
// paintCovered:1 turns the UI's occlusion culling off, to show what painting the covered
// views would cost.
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/quorvale/gallery/Gallery.h"
#include "bench/support/SoftwareBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "engine/views/UiPlatform.h"

namespace {

using namespace engine;

using Backend = benchsupport::SoftwareBackend;

Backend& Shared() {
    return Backend::Shared();
}

double EmptyFrameSeconds(Backend& backend, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        backend.canvas.RenderEmpty();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / frames;
}

void BM_EmptyFrame(benchmark::State& state) {
    Backend& backend = Shared();
    for (auto _ : state) {
        backend.canvas.RenderEmpty();
    }
}

void BM_GalleryFrameAllViews(benchmark::State& state) {
    Backend& backend = Shared();
    Log::SetStderrEnabled(false);
    ManualClock clock;
    Engine engine(clock);
    views::UiPlatform platform(engine, backend.fonts);
    // 1: everything is painted, even what the top view covers (no occlusion culling).
    platform.ui.SetOcclusionCulling(state.range(0) == 0);
    DrawList list;
    std::size_t commands = 0;
    engine.AddSystem(Engine::Stage::Render, [&](Engine&) {
        list.Clear();
        platform.ui.Render(list);
        commands = list.commands().size();
        backend.canvas.Render(list);
    });
    gallery::RegisterGalleryScene(engine.scenes(), platform.popups);
    Scene& scene = engine.LoadSceneNow(gallery::SCENE_NAME);
    gallery::ShowAllGalleryViews(scene);
    engine.Advance(clock, 1.0);  // every show animation over; text textures warm
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.RunFrame();
        ++frames;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double frame = took.count() / static_cast<double>(std::max<std::int64_t>(frames, 1));
    const double empty = EmptyFrameSeconds(backend, 200);
    // The UI's own share: layout and draw-list building without the renderer.
    const auto uiStart = std::chrono::steady_clock::now();
    constexpr int UI_FRAMES = 200;
    for (int i = 0; i < UI_FRAMES; ++i) {
        list.Clear();
        platform.ui.Render(list);
    }
    const std::chrono::duration<double> uiTook = std::chrono::steady_clock::now() - uiStart;
    state.counters["ui_us"] = uiTook.count() / UI_FRAMES * 1e6;
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["empty_us"] = empty * 1e6;
    state.counters["ratio"] = frame / empty;
    Log::SetStderrEnabled(true);
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFrameAllViews)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("paintCovered")
    ->Arg(0)
    ->Arg(1);

}  // namespace
