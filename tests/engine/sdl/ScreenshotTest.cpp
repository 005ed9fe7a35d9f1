// Screenshots: the headless display writes the last frame as a PNG that SDL_image reads back.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/sdl/SdlDisplay.h"
#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

// Holds copies of what the tests compare, so the surface can be freed before Load returns.
struct LoadedPng {
    int width = 0;
    int height = 0;
    Rgba8 centre;
};

// Returns nullopt when the file can't be read; SDL_image's reason is then still in IMG_GetError
// for the caller to print.
std::optional<LoadedPng> Load(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order, which the plain copy
    // into an Rgba8 below depends on. The converted surface is a new one, so both have to be
    // freed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    LoadedPng png{rgba->w, rgba->h, {}};
    // Rows are stepped by pitch, which is in bytes and may include padding. For a 540 by 960
    // picture this reads row 480, 270 pixels or 1080 bytes in.
    std::memcpy(
        &png.centre,
        static_cast<std::uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4,
        4);
    SDL_FreeSurface(rgba);
    return png;
}

std::unique_ptr<SdlDisplay> Headless() {
    DisplaySettings settings;
    settings.headless = true;
    std::string reason;
    auto display = SdlDisplay::Create(settings, &reason);
    // ASSERT_NE can't be used in a function that returns a value, so this only records the failure
    // and the reason. Callers must assert the pointer themselves before using it.
    EXPECT_NE(display, nullptr) << reason;
    return display;
}

TEST(ScreenshotTest, HeadlessDisplayWritesTheLastFrameAsPng) {
    auto display = Headless();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->windowed());
    // Two full-screen frames in different colours: a screenshot of the earlier one would have a
    // red centre instead of a green one.
    DrawList first;
    first.Add(DrawRect{{0, 0, 540, 960}, Color::Hex(0xff0000)});
    display->Present(first);
    DrawList second;
    second.Add(DrawRect{{0, 0, 540, 960}, Color::Hex(0x00ff00)});
    display->Present(second);

    TempFolder folder;
    const auto file = folder.path() / "frame.png";
    std::string error;
    ASSERT_TRUE(display->Screenshot(file.string(), &error)) << error;
    const auto png = Load(file);
    ASSERT_TRUE(png.has_value()) << IMG_GetError();
    EXPECT_EQ(png->width, 540);
    EXPECT_EQ(png->height, 960);
    EXPECT_TRUE(Near(png->centre, Opaque(0x00ff00)));
}

TEST(ScreenshotTest, UnwritablePathFailsWithAReason) {
    auto display = Headless();
    ASSERT_NE(display, nullptr);
    // A frame is presented first, so that the path is what makes the screenshot fail.
    display->Present(DrawList{});
    std::string error;
    EXPECT_FALSE(display->Screenshot("/nonexistent/folder/frame.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ScreenshotTest, HeadlessMeasuresWithTheSameFontsItDraws) {
    auto display = Headless();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->fontMetrics().MeasureWidth("Roll", 24, FontStyle::Bold),
              SharedFonts().MeasureWidth("Roll", 24, FontStyle::Bold));
}

// Every drawn sprite on one sheet, with sample controls and text, for people to look at
// ($QUORVALE_SCREENSHOT_DIR keeps the file). A placeholder anywhere means a name is wrong.
TEST_F(RenderTest, ArtSheetHasNoPlaceholders) {
    // Capturing starts before the first lookup by name, because a missing sprite is warned about
    // only once.
    ScopedLogCapture capture;
    DrawList list;
    list.clearColor = Color::Hex(0xeef1f6);
    float x = 12;
    float y = 12;
    for (const char* atlas : {"ui", "dice", "tokens", "icons"}) {
        for (const std::string& name : sprites_.Atlas(atlas).Names()) {
            const bool dark = std::string(atlas) == "ui" && name != "currency" && name != "star" &&
                              name != "lock" && name != "gift";
            list.Add(DrawRect{{x - 2, y - 2, 68, 68}, Color::Hex(dark ? 0x2b3a67 : 0xffffff), 8});
            list.Add(DrawImage{{x, y, 64, 64}, {atlas, name}, {}, 1, FillMethod::None, true});
            x += 76;
            // Cells are 76 apart from x = 12, so the sixth starts at 392 and the next would be at
            // 468, past 464, and wraps. Each row holds six sprites.
            if (x > 540 - 76) {
                x = 12;
                y += 76;
            }
        }
        // Closes a partly filled row. After a full one, such as the six dice, the wrap above has
        // already moved y on, and doing it again would leave a blank row.
        if (x > 12) {
            x = 12;
            y += 76;
        }
        y += 6;
    }
    list.Add(DrawImage{{12, y, 240, 56}, {"ui", "button"}, Color::Hex(0x23a7a0)});
    list.Add(DrawText{40, y + 37, "Roll the dice", 24, FontStyle::Bold, Color::Hex(0xffffff)});
    list.Add(DrawImage{{270, y + 22, 200, 12}, {"ui", "slider_track"}, Color::Hex(0xc9d1e0)});
    list.Add(DrawImage{{270, y + 22, 120, 12}, {"ui", "slider_fill"}, Color::Hex(0xf2645a)});
    list.Add(DrawImage{{372, y + 4, 48, 48}, {"ui", "slider_knob"}, {}});
    list.Add(DrawImage{
        {480, y + 4, 48, 48}, {"ui", "circle"}, Color::Hex(0xf6b93b), 0.6f, FillMethod::Radial360});
    y += 70;
    list.Add(DrawText{12, y + 24, "Regular 1,250", 22, FontStyle::Regular, Color::Hex(0x1d2540)});
    list.Add(DrawText{200, y + 24, "Bold", 22, FontStyle::Bold, Color::Hex(0x1d2540)});
    list.Add(DrawText{280, y + 24, "Italic", 22, FontStyle::Italic, Color::Hex(0x1d2540), true});
    list.Add(DrawImage{{380, y, 30, 30}, {"ui", "currency"}, {}});
    list.Add(DrawText{414, y + 24, "500", 22, FontStyle::Bold, Color::Hex(0x1d2540)});
    y += 40;
    PerspectiveCamera camera;
    camera.position = {0, 9, -9};
    camera.rotationDegrees = {50, 0, 0};
    // The board gets whatever height is left. Ten rows of sprites and three gaps bring y to 796,
    // the controls and text to 906, so 54 pixels remain; one more row of 76 would use them up.
    camera.viewport = {0, y, 540, 960 - y};
    DrawMesh board;
    board.sprite = {"icons", "category_food"};
    AddWorldQuad(board, camera, {Vec3{-3, 0, 3}, Vec3{3, 0, 3}, Vec3{3, 0, -3}, Vec3{-3, 0, -3}},
                 {0, 0, 1, 1}, {}, 6);
    // Keeps the projected mesh inside its strip, off the rows above. The push needs its matching
    // pop.
    list.PushClip({0, y, 540, 960 - y});
    list.Add(board);
    list.PopClip();

    auto canvas = Canvas();
    canvas->Render(list);
    const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR");
    // Without the environment variable the sheet goes here and is deleted when the test ends.
    TempFolder folder;
    const std::filesystem::path file =
        (keep != nullptr ? std::filesystem::path(keep) : folder.path()) / "art-sheet.png";
    std::string error;
    ASSERT_TRUE(canvas->SavePng(file, &error)) << error;
    int magenta = 0;
    for (int py = 0; py < canvas->height(); ++py) {
        for (int px = 0; px < canvas->width(); ++px) {
            // The comparison adds 0 or 1 per pixel. Only pure opaque magenta counts, the colour of
            // the placeholder's checks, so no sprite or sample on the sheet may use it.
            magenta += canvas->PixelAt(px, py) == Rgba8{255, 0, 255, 255};
        }
    }
    EXPECT_EQ(magenta, 0);
    // The log also catches a missing sprite that left no pure magenta pixel on the canvas.
    EXPECT_FALSE(capture.Sink().Contains("Missing sprite", LogLevel::Warning));
}

}  // namespace
}  // namespace engine::sdl::testing
