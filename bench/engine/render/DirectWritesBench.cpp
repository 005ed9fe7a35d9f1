// A page sliding and fading in over another, the frames of a screen change, through the
// software renderer at 540x960: drawn by SDL's software renderer alone (`direct:0`, the
// baseline) and with fills and copies written straight into the canvas (`direct:1`), each on a
// canvas of its own in the same run. Both pages are full of what screens hold: rounded cards,
// nine-sliced panels, pictures drawn smaller and larger than their sprites, text in colours,
// a clipped list. The page moves a fraction of a pixel every frame, so no frame is the same as
// the last and every one is drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/SoftwareBackend.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace {

using namespace engine;

void Page(DrawList& list, float dx, float alpha) {
    auto faded = [alpha](Color c) {
        c.a *= alpha;
        return c;
    };
    list.Add(DrawRect{{dx, 0, 540, 960}, faded(Color::Hex(0xf4f1ea))});
    list.Add(DrawImage{{dx + 10, 10, 520, 120}, {"ui", "panel"}, faded(Color::Hex(0x2b3a67))});
    list.Add(DrawText{dx + 30, 60, "Dashboard", 32, FontStyle::Bold, faded(Color::Hex(0xffffff))});
    list.Add(
        DrawText{dx + 30, 100, "Q$ 12,500", 22, FontStyle::Regular, faded(Color::Hex(0xf6b93b))});
    list.PushClip({dx + 10, 150, 520, 760});
    const char* pictures[][2] = {
        {"icons", "category_food"}, {"tokens", "car"}, {"icons", "chance"}, {"ui", "currency"}};
    for (int i = 0; i < 9; ++i) {
        const float y = 140 + static_cast<float>(i) * 92;
        list.Add(DrawRect{{dx + 20, y, 500, 84}, faded(Color::Hex(0xffffff)), 14});
        list.Add(DrawImage{{dx + 30, y + 8, 68, 68},
                           {pictures[i % 4][0], pictures[i % 4][1]},
                           faded(Color{1, 1, 1, 1})});
        list.Add(DrawRect{{dx + 108, y + 12, 8, 60}, faded(Color::Hex(0x23a7a0)), 4});
        list.Add(DrawText{dx + 126, y + 32, "Copper Pot Bakery " + std::to_string(i), 20,
                          FontStyle::Bold, faded(Color::Hex(0x1d2540))});
        list.Add(DrawText{dx + 126, y + 58, "Flavour Town - L" + std::to_string(i % 4), 16,
                          FontStyle::Regular, faded(Color::Hex(0x6a6f80))});
        list.Add(DrawRect{{dx + 360, y + 24, 150, 36}, faded(Color::Hex(0xf2645a)), 18});
        list.Add(DrawText{dx + 378, y + 48, "ACQUIRE Q$1500", 14, FontStyle::Bold,
                          faded(Color::Hex(0xffffff))});
    }
    list.PopClip();
    list.Add(DrawRect{{dx, 880, 540, 80}, faded(Color::Hex(0x1d2540, 0.92f))});
}

struct Canvases {
    engine::sdl::SoftwareCanvas sdl;
    engine::sdl::SoftwareCanvas direct;
    explicit Canvases(benchsupport::SoftwareBackend& backend)
        : sdl(540, 960, backend.fonts, backend.sprites),
          direct(540, 960, backend.fonts, backend.sprites) {
        sdl.SetDirectWrites(false);
    }
};

Canvases& Shared() {
    static Canvases canvases(benchsupport::SoftwareBackend::Shared());
    return canvases;
}

void BM_PageSlidingOverPage(benchmark::State& state) {
    engine::sdl::SoftwareCanvas& canvas = state.range(0) != 0 ? Shared().direct : Shared().sdl;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        // The page below, and the one above on its way in from the right, fading up.
        const float t = static_cast<float>(frame % 60) / 60.0f;
        list.Clear();
        Page(list, 0, 1);
        Page(list, 540 * (1 - t) + 0.37f, 0.25f + 0.7f * t);
        canvas.Render(list);
        ++frame;
    }
}
BENCHMARK(BM_PageSlidingOverPage)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
