// The content video's frame through the software renderer at 540x960: the engine's frame (the
// player takes the frame its time asks for from its decoding thread, waiting for it on the
// manual clock) plus drawing the page with the new picture, a new picture every frame (the clock
// moves on by a frame of the film each time, the worst case: at 60 frames a second only two in
// five frames bring a new picture). Against the empty frame (clear and present) and the same
// page with the film paused (drawing only, the texture made once). The page is a stand-in for
// the content pages: a backdrop, the film where the picture stands (540x324), a title and a
// write-up card; and the film drawn turned over the whole screen (960x576).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/SoftwareBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/UiPlatform.h"

namespace {

using Backend = benchsupport::SoftwareBackend;
constexpr double FILM_FRAME = 1.0 / 24.0;

class VideoPage {
public:
    explicit VideoPage(bool fullScreen) : ui_(engine_, Backend::Shared().fonts) {
        engine::Scene& scene = engine_.CreateScene("Video");
        engine::GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<engine::ui::RectTransform>();
        engine::ui::CreateCanvas(root, 0);
        engine::GameObject& page = root.CreateChild("Page");
        page.AddComponent<engine::ui::RectTransform>().Stretch();
        page.AddComponent<engine::ui::Panel>().color =
            fullScreen ? engine::Color{0, 0, 0, 1} : engine::Color::Hex(0x1b2030);
        engine::GameObject& film = page.CreateChild("Film");
        film.AddComponent<engine::ui::RectTransform>();
        auto& surface = film.AddComponent<engine::ui::Image>();
        if (fullScreen) {
            film.GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {960, 576});
            film.transform().SetLocalEulerAngles({0, 0, -90});
        } else {
            film.GetComponent<engine::ui::RectTransform>()->Place({0.5f, 0}, {0, -220}, {540, 324});
            for (int i = 0; i < 2; ++i) {
                engine::GameObject& text = page.CreateChild("Text");
                text.AddComponent<engine::ui::RectTransform>().Place(
                    {0.5f, 0}, {0, -440.0f - 120.0f * static_cast<float>(i)}, {480, 100});
                auto& label = text.AddComponent<engine::ui::Text>();
                label.SetText(i == 0 ? "Their secret"
                                     : "On star nights the astronomers of Devizoz guide "
                                       "visitors through the planets visible from the ridge.");
                label.color = engine::Color{1, 1, 1, 1};
            }
        }
        player_ = &film.AddComponent<engine::media::VideoPlayer>();
        player_->surface = &surface;
        player_->isLooping = true;
        player_->url = std::filesystem::path(QUORVALE_ASSETS_DIR) / "media" / "img_s8_2.mp4";
        player_->Play();
        Frame(FILM_FRAME);
    }

    void Frame(double step) {
        clock_.Advance(step);
        engine_.RunFrame();
        list_.Clear();
        ui_.ui.Render(list_);
        Backend::Shared().canvas.Render(list_);
    }
    engine::media::VideoPlayer& player() { return *player_; }

private:
    engine::ManualClock clock_;
    engine::Engine engine_{clock_};
    engine::views::UiPlatform ui_;
    engine::media::VideoPlayer* player_ = nullptr;
    engine::DrawList list_;
};

void BM_VideoEmptyFrame(benchmark::State& state) {
    for (auto _ : state) {
        Backend::Shared().canvas.RenderEmpty();
    }
}
BENCHMARK(BM_VideoEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_VideoPagePausedFrame(benchmark::State& state) {
    VideoPage page(false);
    page.player().Pause();
    for (auto _ : state) {
        page.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_VideoPagePausedFrame)->Unit(benchmark::kMicrosecond);

void RunFilm(benchmark::State& state, bool fullScreen) {
    VideoPage page(fullScreen);
    const std::int64_t before = page.player().framesShown();
    for (auto _ : state) {
        page.Frame(FILM_FRAME);
    }
    state.counters["new_pictures_per_frame"] =
        static_cast<double>(page.player().framesShown() - before) /
        static_cast<double>(state.iterations());
}

void BM_VideoPageFrameWithANewPicture(benchmark::State& state) {
    RunFilm(state, false);
}
BENCHMARK(BM_VideoPageFrameWithANewPicture)->Unit(benchmark::kMicrosecond);

// The film turned as a drawn image (the renderer's turned copy, a textured mesh): what the
// full-screen movie player avoids by turning the picture's pixels once per new picture
// (bench/game FullScreenMovieBench).
void BM_VideoTurnedDrawFrameWithANewPicture(benchmark::State& state) {
    RunFilm(state, true);
}
BENCHMARK(BM_VideoTurnedDrawFrameWithANewPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
