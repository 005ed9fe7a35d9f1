// One frame of a representative UI draw list (200 rects, a third of them rounded; 40 images,
// some nine-sliced, some filled or rotated; 60 text runs) through the software renderer at
// 540x960, against an empty frame (clear and present) on the same canvas. The ratio is what
// drawing a busy screen costs over the bare frame; text textures are warm after the first
// frame, as they are in play.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/SoftwareBackend.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace {

using namespace engine;

using Backend = benchsupport::SoftwareBackend;

Backend& Shared() {
    return Backend::Shared();
}

enum Parts : unsigned { RECTS = 1, IMAGES = 2, TEXTS = 4, ALL = 7 };

DrawList UiFrame(unsigned parts) {
    DrawList list;
    const Color colours[] = {Color::Hex(0x23a7a0), Color::Hex(0xf2645a), Color::Hex(0x2b3a67),
                             Color::Hex(0xffffff, 0.85f), Color::Hex(0xf6b93b)};
    for (int i = 0; i < ((parts & RECTS) != 0 ? 200 : 0); ++i) {
        const float x = static_cast<float>((i * 37) % 480);
        const float y = static_cast<float>((i * 53) % 900);
        list.Add(DrawRect{
            {x, y, 60 + static_cast<float>(i % 5) * 10, 28 + static_cast<float>(i % 3) * 8},
            colours[i % 5],
            i % 3 == 0 ? 10.0f : 0.0f});
    }
    const char* sprites[][2] = {{"ui", "button"},    {"ui", "panel"},           {"ui", "currency"},
                                {"dice", "dice_5"},  {"tokens", "car"},         {"icons", "chance"},
                                {"ui", "checkmark"}, {"icons", "category_food"}};
    for (int i = 0; i < ((parts & IMAGES) != 0 ? 40 : 0); ++i) {
        DrawImage image{{static_cast<float>((i * 61) % 460), static_cast<float>((i * 89) % 880),
                         48 + static_cast<float>(i % 4) * 24, 48 + static_cast<float>(i % 3) * 16},
                        {sprites[i % 8][0], sprites[i % 8][1]},
                        {}};
        if (i % 10 == 3) {
            image.fill = FillMethod::Radial360;
            image.fillAmount = 0.6f;
        }
        if (i % 10 == 7) {
            image.rotationDegrees = 15;
        }
        list.Add(image);
    }
    list.PushClip({20, 100, 500, 700});
    for (int i = 0; i < ((parts & TEXTS) != 0 ? 60 : 0); ++i) {
        list.Add(DrawText{static_cast<float>(10 + (i * 29) % 300),
                          static_cast<float>(120 + (i * 47) % 680),
                          "Tile " + std::to_string(i) + ": Q$ " + std::to_string(250 * i),
                          14 + static_cast<float>(i % 4) * 4,
                          i % 5 == 0 ? FontStyle::Bold : FontStyle::Regular, Color::Hex(0x1d2540)});
    }
    list.PopClip();
    return list;
}

void BM_SoftwareEmptyFrame(benchmark::State& state) {
    Backend& backend = Shared();
    for (auto _ : state) {
        backend.canvas.RenderEmpty();
    }
}

void BM_SoftwareUiFrame(benchmark::State& state) {
    Backend& backend = Shared();
    const DrawList list = UiFrame(static_cast<unsigned>(state.range(0)));
    backend.canvas.Render(list);  // sprite and text textures made once, as in play
    for (auto _ : state) {
        backend.canvas.Render(list);
    }
    state.counters["commands"] = static_cast<double>(list.commands().size());
}

// 60 text runs that change every frame (a counting score, a timer): every run is a cache miss
// and is rasterised afresh. Against the warm `parts:4` case this is what the cache saves.
void BM_SoftwareChangingTexts(benchmark::State& state) {
    Backend& backend = Shared();
    int frame = 0;
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < 60; ++i) {
            list.Add(DrawText{
                static_cast<float>(10 + (i * 29) % 300), static_cast<float>(120 + (i * 47) % 680),
                "Tile " + std::to_string(i) + ": Q$ " + std::to_string(frame * 60 + i),
                14 + static_cast<float>(i % 4) * 4,
                i % 5 == 0 ? FontStyle::Bold : FontStyle::Regular, Color::Hex(0x1d2540)});
        }
        backend.canvas.Render(list);
        ++frame;
    }
}

// Text measurement as the UI's layout asks for it every frame: the same strings again.
void BM_MeasureWidthRepeated(benchmark::State& state) {
    Backend& backend = Shared();
    const std::string texts[] = {"Roll the dice", "Pay Acquisition Fee", "Q$ 1,250", "Dashboard"};
    float total = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            total += backend.fonts.MeasureWidth(text, 24, FontStyle::Regular);
        }
    }
    benchmark::DoNotOptimize(total);
}

BENCHMARK(BM_SoftwareChangingTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureWidthRepeated);
BENCHMARK(BM_SoftwareEmptyFrame)->Unit(benchmark::kMicrosecond);
// The whole frame, then each kind of command alone, to see where the time goes.
BENCHMARK(BM_SoftwareUiFrame)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("parts")
    ->Arg(ALL)
    ->Arg(RECTS)
    ->Arg(IMAGES)
    ->Arg(TEXTS);

}  // namespace
