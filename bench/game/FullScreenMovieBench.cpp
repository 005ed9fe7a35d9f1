// The full-screen movie player's frame at 540x960 through the software renderer, showing a
// looping film with a new picture every frame (the clock moves on by a frame of the film each
// time): the engine's frame (the film's next picture, turned a quarter by the player) and the
// drawing. Against the empty frame on the same canvas.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/SoftwareBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/DrawList.h"
#include "engine/views/UiPlatform.h"
#include "game/scenes/VideoParts.h"
#include "game/screens/FullScreenMovie.h"

namespace {

using Backend = benchsupport::SoftwareBackend;

void BM_FullScreenMovieEmptyFrame(benchmark::State& state) {
    for (auto _ : state) {
        Backend::Shared().canvas.RenderEmpty();
    }
}
BENCHMARK(BM_FullScreenMovieEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FullScreenMovieFrameWithANewPicture(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    engine::views::UiPlatform ui(engine, Backend::Shared().fonts);
    engine::Scene& scene = engine.CreateScene("Movie");
    FullScreenMovie& movie = scenes::BuildFullScreenMovie(scene);
    auto& film = scene.CreateObject("Film").AddComponent<engine::media::VideoPlayer>();
    film.isLooping = true;
    film.url = std::filesystem::path(QUORVALE_ASSETS_DIR) / "media" / "img_s8_2.mp4";
    film.Play();
    movie.Mirror(film);
    engine::DrawList list;
    auto frame = [&] {
        clock.Advance(1.0 / 24.0);
        engine.RunFrame();
        list.Clear();
        ui.ui.Render(list);
        Backend::Shared().canvas.Render(list);
    };
    frame();
    const std::int64_t before = film.framesShown();
    for (auto _ : state) {
        frame();
    }
    state.counters["new_pictures_per_frame"] =
        static_cast<double>(film.framesShown() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullScreenMovieFrameWithANewPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
