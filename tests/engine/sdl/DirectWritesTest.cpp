// Fills and copies written straight into a software canvas give exactly the pixels SDL's
// software renderer draws for the same list: each case is drawn by two canvases, one writing
// directly and one leaving every command to SDL, and compared byte for byte, at the frame's
// size and scaled up by 1.5. The direct canvas draws each case twice, the second time with
// the scaled pictures it stretched the first time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/DrawListRenderer.h"
#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

// Stripes and a picture in many colours, so that blending shows every channel's rounding.
void Backdrop(DrawList& list) {
    list.clearColor = Color::Hex(0x182030);
    for (int i = 0; i < 24; ++i) {
        const auto shade = static_cast<unsigned>(i * 0x0b1f37 + 0x203040) & 0xffffffu;
        list.Add(DrawRect{{0, static_cast<float>(i) * 40, 540, 40}, Color::Hex(shade)});
        list.Add(DrawRect{{static_cast<float>(i) * 23, 0, 9, 960}, Color::Hex(shade ^ 0x5a5a5a)});
    }
    list.Add(DrawImage{{300, 40, 200, 200}, {"ui", "panel"}, Color{1, 1, 1, 1}});
}

// Rectangles at whole, fractional, negative and tiny positions and sizes, inside and across a
// clip and the frame's edges.
void Rects(DrawList& list, Color color, float corner) {
    const Rect rects[] = {{10, 10, 100, 50},        {20.5f, 80.7f, 33.3f, 12.9f},
                          {-5.5f, 120, 60, 30},     {500, 160, 80, 40},
                          {40, 200.2f, 0.3f, 20},   {60, 230, 200, 0.6f},
                          {90.25f, 250, 41, 41},    {0, 930, 540, 40},
                          {200, 600, 140.6f, 90.4f}};
    for (const Rect& r : rects) {
        list.Add(DrawRect{r, color, corner});
    }
    list.PushClip({105.5f, 300, 200, 150});
    for (int i = 0; i < 4; ++i) {
        list.Add(
            DrawRect{{80 + static_cast<float>(i) * 60.5f, 280 + static_cast<float>(i) * 35, 90, 70},
                     color,
                     corner});
    }
    list.PopClip();
}

void Texts(DrawList& list, float alpha, float shift) {
    const struct {
        float size;
        Color color;
        FontStyle style;
        bool underline;
    } runs[] = {
        {20, Color{1, 1, 1, 1}, FontStyle::Regular, false},
        {24, Color::Hex(0x101418), FontStyle::Bold, true},
        {17.3f, Color::Hex(0xf0a040), FontStyle::Italic, false},  // between raster sizes
        {32, Color::Hex(0x40c0f0, 0.6f), FontStyle::BoldItalic, false},
        {13, Color::Hex(0xffffff, 0.8f), FontStyle::Regular, true},
        {41.7f, Color::Hex(0xe03070), FontStyle::Bold, false},
    };
    float y = 60;
    for (const auto& run : runs) {
        Color color = run.color;
        color.a *= alpha;
        list.Add(DrawText{12.4f + shift, y, "Copper Pot Bakery Q$ 1500", run.size, run.style, color,
                          run.underline});
        list.Add(DrawText{-30 + shift, y + 20, "cut at the edge", run.size, run.style, color});
        y += run.size * 1.9f + 10;
    }
    // Across a clip: whole copies inside, cut ones at its edges.
    list.PushClip({50, 560, 300, 90});
    for (int i = 0; i < 5; ++i) {
        list.Add(DrawText{30 + shift, 575 + static_cast<float>(i) * 21, "Entry in a list", 20,
                          FontStyle::Regular, Color::Hex(0xfafafa, alpha)});
        list.Add(DrawText{60 + shift, 580 + static_cast<float>(i) * 21, "Scaled entry", 19.4f,
                          FontStyle::Bold, Color::Hex(0x203020, alpha)});
    }
    list.PopClip();
}

void Images(DrawList& list, float alpha, float shift) {
    const Color white{1, 1, 1, alpha};
    const Color tint{0.8f, 0.5f, 0.3f, alpha};
    // At the sprite's size, scaled up, scaled down (a halved level), tinted, sliced.
    list.Add(DrawImage{{20 + shift, 20, 48, 48}, {"ui", "button"}, white});
    list.Add(DrawImage{{80.6f + shift, 20.3f, 130, 77}, {"ui", "button"}, tint});
    list.Add(DrawImage{{220 + shift, 20, 17, 17}, {"ui", "panel"}, white});
    list.Add(DrawImage{{20 + shift, 120, 480, 140}, {"ui", "panel"}, tint});
    list.Add(
        DrawImage{{250 + shift, 280, 90, 60}, {"tokens", "car"}, white, 1, FillMethod::None, true});
    list.Add(DrawImage{
        {20 + shift, 280, 200, 50}, {"ui", "currency"}, tint, 0.4f, FillMethod::Horizontal});
    list.Add(DrawImage{
        {20 + shift, 340, 60, 90}, {"icons", "chance"}, white, 0.7f, FillMethod::Vertical});
    // Drawn by SDL in order among the others: a radial fill and a turned picture.
    list.Add(DrawImage{
        {100 + shift, 340, 80, 80}, {"dice", "dice_5"}, white, 0.6f, FillMethod::Radial360});
    list.Add(DrawImage{
        {200 + shift, 340, 80, 80}, {"dice", "dice_5"}, white, 1, FillMethod::None, false, 20});
    // Past the frame's edges, scaled and not.
    list.Add(DrawImage{{-20 + shift, 450, 100, 100}, {"tokens", "car"}, white});
    list.Add(DrawImage{{500 + shift, 450, 64, 64}, {"ui", "panel"}, white});
    list.Add(DrawImage{{200 + shift, 920, 120, 90}, {"icons", "category_food"}, tint});
    // Inside and across a clip.
    list.PushClip({60, 600, 300, 160});
    for (int i = 0; i < 4; ++i) {
        list.Add(DrawImage{
            {40 + shift + static_cast<float>(i) * 80, 580 + static_cast<float>(i) * 40, 96, 96},
            {"icons", "category_food"},
            white});
        list.Add(DrawImage{
            {70 + shift + static_cast<float>(i) * 80, 640 + static_cast<float>(i) * 10, 48, 48},
            {"ui", "button"},
            tint});
    }
    list.PopClip();
    // Past the frame's edge and across a clip at once; and wholly outside the frame.
    list.PushClip({0, 780, 540, 100});
    list.Add(DrawImage{{-30 + shift, 770, 100, 60}, {"tokens", "car"}, tint});
    list.Add(DrawImage{{480 + shift, 800, 90, 120}, {"ui", "panel"}, white});
    list.PopClip();
    list.Add(DrawImage{{600, 100, 70, 70}, {"tokens", "car"}, tint});
}

void TranslucentMesh(DrawList& list) {
    DrawMesh mesh;
    const Color violet = Color::Hex(0x8040a0, 0.55f);
    mesh.vertices = {{{60, 500.3f}, {0, 0}, violet},
                     {{480.6f, 520}, {1, 0}, violet},
                     {{270, 900}, {0.5f, 1}, violet},
                     {{40, 880}, {0, 1}, violet}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    list.Add(std::move(mesh));
}

struct Case {
    const char* what;
    std::function<void(DrawList&)> draw;
};

class DirectWritesTest : public RenderTest {};

TEST_F(DirectWritesTest, EveryFillAndCopyMatchesSdlsOwnDrawing) {
    const std::vector<Case> cases = {
        {"opaque fills", [](DrawList& l) { Rects(l, Color::Hex(0x2a6f4e), 0); }},
        {"translucent fills",
         [](DrawList& l) {
             Rects(l, Color::Hex(0xe0a030, 0.5f), 0);
             Rects(l, Color::Hex(0x10e0ff, 0.03f), 0);
             Rects(l, Color::Hex(0x000000, 0.97f), 0);
         }},
        {"rounded rectangles",
         [](DrawList& l) {
             Rects(l, Color::Hex(0x30405a), 8);
             Rects(l, Color::Hex(0xf2645a, 0.7f), 10.5f);
             Rects(l, Color::Hex(0xffffff, 0.2f), 40);
         }},
        {"text", [](DrawList& l) { Texts(l, 1, 0); }},
        {"text fading and sliding", [](DrawList& l) { Texts(l, 0.35f, 17.6f); }},
        {"images", [](DrawList& l) { Images(l, 1, 0); }},
        {"images fading and sliding", [](DrawList& l) { Images(l, 0.45f, -13.3f); }},
        {"a translucent mesh", [](DrawList& l) { TranslucentMesh(l); }},
        {"SDL drawing after a clipped copy written directly",
         [](DrawList& l) {
             l.PushClip({100, 100, 50, 50});
             l.Add(DrawImage{{90, 90, 48, 48}, {"ui", "button"}, Color{1, 1, 1, 1}});
             l.PopClip();
             // Turned, so drawn by SDL, reaching well outside the clip that came before.
             l.Add(DrawImage{{60, 60, 300, 300},
                             {"ui", "panel"},
                             Color{1, 1, 1, 1},
                             1,
                             FillMethod::None,
                             false,
                             30});
             l.Add(DrawImage{{20, 400, 300, 200},
                             {"dice", "dice_5"},
                             Color{1, 1, 1, 1},
                             0.7f,
                             FillMethod::Radial360});
         }},
    };
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{540, 960}, {810, 1440}}) {
        auto direct = Canvas(width, height);
        direct->SetKeepUnchangedFrames(false);
        auto sdl = Canvas(width, height);
        sdl->SetDirectWrites(false);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width) + "x" +
                         std::to_string(height));
            DrawList list;
            Backdrop(list);
            c.draw(list);
            sdl->Render(list);
            const Image b = sdl->Snapshot();
            // Drawn twice: the second time from the stretched pictures kept by the first.
            direct->Render(list);
            const std::uint64_t stretched = direct->renderer().stats().stretchesMade;
            direct->Render(list);
            EXPECT_EQ(direct->renderer().stats().stretchesMade, stretched);
            const Image a = direct->Snapshot();
            int differing = 0;
            std::string first;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const Rgba8 p = a.At(x, y);
                    const Rgba8 q = b.At(x, y);
                    if (!(p == q)) {
                        if (differing++ == 0) {
                            first = "(" + std::to_string(x) + ", " + std::to_string(y) +
                                    "): " + std::to_string(p.r) + "," + std::to_string(p.g) + "," +
                                    std::to_string(p.b) + "," + std::to_string(p.a) + " vs " +
                                    std::to_string(q.r) + "," + std::to_string(q.g) + "," +
                                    std::to_string(q.b) + "," + std::to_string(q.a);
                        }
                    }
                }
            }
            EXPECT_EQ(differing, 0) << "first at " << first;
        }
        // The direct canvas wrote copies itself; the other left all of them to SDL.
        EXPECT_GT(direct->renderer().stats().directCopies, 0u);
        EXPECT_GT(direct->renderer().stats().directCopies, direct->renderer().stats().sdlCopies);
        EXPECT_EQ(sdl->renderer().stats().directCopies, 0u);
        EXPECT_GT(direct->renderer().stats().stretchesMade, 0u);
    }
}

}  // namespace
}  // namespace engine::sdl::testing
