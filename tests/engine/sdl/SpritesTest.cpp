// Sprite atlases by name: our drawn art, files in the sprites folder, and the placeholder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/HalvedImage.h"
#include "engine/sdl/DrawListRenderer.h"
#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

// Adds one per warning line that contains the fragment, however often it occurs in that line.
// Lines of other levels are left out.
std::size_t CountWarnings(const CapturingSink& sink, std::string_view fragment) {
    std::size_t count = 0;
    for (const LogLine& line : sink.Lines()) {
        count += line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos;
    }
    return count;
}

TEST_F(RenderTest, MissingSpriteIsThePlaceholderWithOneWarningPerName) {
    ScopedLogCapture capture;
    const Sprite& first = sprites_.Get("ui", "no_such_sprite");
    // Comparing addresses below shows that a repeated lookup returns the same object, and it needs
    // the first reference to stay valid across later lookups.
    const Sprite& again = sprites_.Get("ui", "no_such_sprite");
    const Sprite& other = sprites_.Get("ui", "another_missing");
    EXPECT_TRUE(first.placeholder);
    EXPECT_EQ(&first, &again);
    EXPECT_TRUE(other.placeholder);
    EXPECT_EQ(CountWarnings(capture.Sink(), "ui/no_such_sprite"), 1u);
    EXPECT_EQ(CountWarnings(capture.Sink(), "ui/another_missing"), 1u);
    // The counterpart: a name that the built-in art does register must not come back as the
    // placeholder.
    EXPECT_FALSE(sprites_.Get("ui", "currency").placeholder);
}

TEST_F(RenderTest, MissingSpriteDrawsAMagentaAndBlackChecker) {
    ScopedLogCapture capture;
    auto canvas = Canvas();
    DrawList list;
    // Three frames ask for the same missing sprite, so the single warnings expected below show
    // that drawing does not log again on each frame.
    for (int frame = 0; frame < 3; ++frame) {
        list.Clear();
        list.Add(DrawImage{{100, 100, 64, 64}, {"nowhere", "nothing"}, {}});
        canvas->Render(list);
    }
    // The two points share a row, 2 and 18 pixels into the 64 pixel image, so the colour has to
    // switch between them.
    EXPECT_TRUE(Near(canvas->PixelAt(102, 102), Opaque(0xff00ff)));
    EXPECT_TRUE(Near(canvas->PixelAt(118, 102), Opaque(0x000000)));
    EXPECT_EQ(CountWarnings(capture.Sink(), "nowhere/nothing"), 1u);
    EXPECT_EQ(CountWarnings(capture.Sink(), "atlas not found: \"nowhere\""), 1u);
}

TEST_F(RenderTest, AtlasFolderAddsAndReplacesSpritesFromPngFiles) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "ui");
    Image red(8, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            red.Set(x, y, {255, 0, 0, 255});
        }
    }
    std::string error;
    ASSERT_TRUE(SavePng(red, folder.path() / "ui" / "badge.png", &error)) << error;
    // This name is also one of the drawn sprites, while "badge" is new, so the two files cover
    // replacing and adding.
    ASSERT_TRUE(SavePng(red, folder.path() / "ui" / "currency.png", &error)) << error;
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the library looks at the folder.
    std::ofstream(folder.path() / "ui" / "broken.png") << "not a png";

    ScopedLogCapture capture;
    // The fixture's own library was made with an empty path, so a test with files needs a second
    // one that points at its folder.
    SpriteLibrary library(folder.path(), &decoder_, &SharedFonts());
    art::RegisterBuiltinArt(library);
    const Sprite& badge = library.Get("ui", "badge");
    EXPECT_FALSE(badge.placeholder);
    // Without an index the region is the whole 8 by 4 image.
    EXPECT_EQ(badge.region, (PixelRect{0, 0, 8, 4}));
    EXPECT_EQ(badge.image->At(3, 2), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(library.Get("ui", "currency").region.w, 8);      // the file wins over the drawing
    EXPECT_FALSE(library.Get("ui", "checkmark").placeholder);  // drawn sprites stay
    EXPECT_FALSE(library.Has("ui", "broken"));
}

TEST_F(RenderTest, AtlasIndexCutsSheetsAndGivesBorders) {
    TempFolder folder;
    const auto dir = folder.path() / "board";
    std::filesystem::create_directories(dir);
    Image sheet(64, 32);  // left half red, right half blue
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            sheet.Set(x, y, x < 32 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
        }
    }
    std::string error;
    ASSERT_TRUE(SavePng(sheet, dir / "sheet.png", &error)) << error;
    ASSERT_TRUE(SavePng(sheet, dir / "frame.png", &error)) << error;
    // "frame" names neither sheet nor rect: it takes its picture from frame.png and only its
    // border from here. "outside" runs from x 48 to 80 on a sheet 64 wide.
    std::ofstream(dir / "atlas.json") << R"({"sprites": {
        "red": {"sheet": "sheet.png", "rect": [0, 0, 32, 32]},
        "blue": {"sheet": "sheet.png", "rect": [32, 0, 32, 32], "border": [4, 4, 4, 4]},
        "frame": {"border": [8, 6, 8, 6]},
        "outside": {"sheet": "sheet.png", "rect": [48, 0, 32, 32]}}})";

    ScopedLogCapture capture;
    SpriteLibrary library(folder.path(), &decoder_, &SharedFonts());
    const Sprite& red = library.Get("board", "red");
    const Sprite& blue = library.Get("board", "blue");
    EXPECT_EQ(red.region, (PixelRect{0, 0, 32, 32}));
    EXPECT_EQ(blue.image, red.image);  // one sheet shared
    // Regions are in the sheet's coordinates, so the blue sprite's first column is at x 32.
    // Reading column 0 of the shared image would give red.
    EXPECT_EQ(blue.image->At(blue.region.x, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(blue.border, (SpriteBorder{4, 4, 4, 4}));
    EXPECT_EQ(library.Get("board", "frame").border, (SpriteBorder{8, 6, 8, 6}));
    EXPECT_FALSE(library.Has("board", "sheet"));  // a sheet is not a sprite itself
    // The entry that overruns its sheet is dropped with a warning, not trimmed to fit.
    EXPECT_FALSE(library.Has("board", "outside"));
    EXPECT_TRUE(
        capture.Sink().Contains("board/outside: rect outside its sheet", LogLevel::Warning));

    // The fixture's Canvas() would draw from sprites_, which knows nothing of this folder, so the
    // canvas is made here on the local library.
    auto canvas = std::make_unique<SoftwareCanvas>(540, 960, SharedFonts(), library);
    DrawList list;
    list.Add(DrawImage{{0, 0, 100, 100}, {"board", "blue"}, {}});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(50, 50), Opaque(0x0000ff)));
}

// An atlas read ahead on another thread and adopted is the atlas a first use would load: the
// same sprites, regions, borders and pixels, drawn art under its files, the same warnings; an
// atlas already loaded is kept as it is.
TEST_F(RenderTest, AnAtlasReadAheadOnAnotherThreadIsTheOneAFirstUseLoads) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "ui");
    std::filesystem::create_directories(folder.path() / "board");
    Image sheet(64, 32);  // left half red, right half blue
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            sheet.Set(x, y, x < 32 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
        }
    }
    std::string error;
    ASSERT_TRUE(SavePng(sheet, folder.path() / "ui" / "currency.png", &error)) << error;
    ASSERT_TRUE(SavePng(sheet, folder.path() / "board" / "sheet.png", &error)) << error;
    std::ofstream(folder.path() / "board" / "atlas.json") << R"({"sprites": {
        "blue": {"sheet": "sheet.png", "rect": [32, 0, 32, 32], "border": [4, 4, 4, 4]},
        "outside": {"sheet": "sheet.png", "rect": [48, 0, 32, 32]}}})";

    // Both libraries get the same folder and the same drawn art; one loads when first asked, the
    // other only adopts what the thread has read.
    SpriteLibrary onFirstUse(folder.path(), &decoder_, &SharedFonts());
    SpriteLibrary readAhead(folder.path(), &decoder_, &SharedFonts());
    art::RegisterBuiltinArt(onFirstUse);
    art::RegisterBuiltinArt(readAhead);
    // Only folders on disk are listed, not atlases that exist just as drawn art such as "dice".
    // "board" is expected first although "ui" was created first.
    EXPECT_EQ(readAhead.FolderAtlasNames(), (std::vector<std::string>{"board", "ui"}));

    std::vector<AtlasFiles> read;
    // The thread fills the vector and uses the fixture's decoder without a lock, which holds
    // because this thread does nothing but wait in join until it is done.
    std::thread reader([&] {
        for (const char* atlas : {"ui", "board", "nowhere"}) {
            read.push_back(SpriteLibrary::ReadFiles(folder.path(), atlas, decoder_));
        }
    });
    reader.join();
    // Capturing starts after the thread has ended, so the warnings counted below must come from
    // Adopt and not from ReadFiles.
    ScopedLogCapture capture;
    for (AtlasFiles& files : read) {
        EXPECT_FALSE(readAhead.IsLoaded(files.atlas));
        // Adopting succeeds for "nowhere" too, which has no folder: the missing atlas counts as
        // loaded and gives its one warning here.
        EXPECT_TRUE(readAhead.Adopt(std::move(files)));
    }
    // These counts come before the comparison, because the other library loads its atlases there
    // and would log the same warnings into this capture.
    EXPECT_EQ(CountWarnings(capture.Sink(), "board/outside: rect outside its sheet"), 1u);
    EXPECT_EQ(CountWarnings(capture.Sink(), "atlas not found: \"nowhere\""), 1u);

    for (const char* atlas : {"ui", "board", "nowhere"}) {
        SCOPED_TRACE(atlas);
        const SpriteAtlas& expected = onFirstUse.Atlas(atlas);
        const SpriteAtlas& adopted = readAhead.Atlas(atlas);
        // Fatal on a mismatch, since the loop dereferences what Find returns for each expected
        // name in both atlases.
        ASSERT_EQ(adopted.Names(), expected.Names());
        for (const std::string& name : expected.Names()) {
            SCOPED_TRACE(name);
            const Sprite& a = *adopted.Find(name);
            const Sprite& e = *expected.Find(name);
            EXPECT_EQ(a.region, e.region);
            EXPECT_EQ(a.border, e.border);
            // The sizes have to agree before the pixels are compared: std::equal takes its length
            // from the first image and would run past the end of a smaller second one.
            ASSERT_EQ(a.image->width(), e.image->width());
            ASSERT_EQ(a.image->height(), e.image->height());
            EXPECT_TRUE(std::equal(a.image->data(),
                                   a.image->data() + a.image->width() * a.image->height(),
                                   e.image->data()));
        }
    }
    EXPECT_EQ(readAhead.Get("ui", "currency").region.w, 64);     // the file over the drawing
    EXPECT_FALSE(readAhead.Get("ui", "checkmark").placeholder);  // drawn sprites stay

    // The address of a sprite is remembered to show that the refused second Adopt leaves the
    // loaded atlas in place and does not rebuild it.
    const Sprite* kept = readAhead.Atlas("board").Find("blue");
    EXPECT_FALSE(readAhead.Adopt(SpriteLibrary::ReadFiles(folder.path(), "board", decoder_)));
    EXPECT_EQ(readAhead.Atlas("board").Find("blue"), kept);
}

// Halved levels made ahead on the reading thread draw exactly what the renderer's own halving
// draws, at every level, and the renderer then halves nothing itself.
TEST_F(RenderTest, AnAtlasHalvedAheadDrawsTheSameAtEverySize) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "board");
    Image sheet(301, 203);  // odd sizes: the last column and row pair with themselves
    // A fixed seed gives the same noise in every run. Columns below 100 are opaque and the rest
    // have varying alpha, so halving is tested with and without transparency.
    std::uint32_t seed = 7;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const auto a = static_cast<std::uint8_t>(x < 100 ? 255 : (seed >> 24) & 0xff);
            sheet.Set(x, y,
                      {static_cast<std::uint8_t>(seed >> 16), static_cast<std::uint8_t>(seed >> 8),
                       static_cast<std::uint8_t>(x + y), a});
        }
    }
    std::string error;
    ASSERT_TRUE(SavePng(sheet, folder.path() / "board" / "sheet.png", &error)) << error;
    ASSERT_TRUE(SavePng(sheet, folder.path() / "board" / "whole.png", &error)) << error;
    // "whole" has no entry and comes from its own file. "left" and "right" cut one sheet at column
    // 150, and "right" also starts 10 rows down.
    std::ofstream(folder.path() / "board" / "atlas.json") << R"({"sprites": {
        "left": {"sheet": "sheet.png", "rect": [0, 0, 150, 203]},
        "right": {"sheet": "sheet.png", "rect": [150, 10, 151, 120]}}})";

    SpriteLibrary onFirstUse(folder.path(), &decoder_, &SharedFonts());
    SpriteLibrary halvedAhead(folder.path(), &decoder_, &SharedFonts());
    std::thread reader([&] {
        // Halving goes between reading and adopting, because Adopt takes the files over by move.
        AtlasFiles files = SpriteLibrary::ReadFiles(folder.path(), "board", decoder_);
        SpriteLibrary::HalveAhead(files);
        halvedAhead.Adopt(std::move(files));  // the library is only touched after the join
    });
    reader.join();
    const Sprite& left = halvedAhead.Get("board", "left");
    ASSERT_NE(left.halves, nullptr);
    // Levels belong to the sheet and not to the region, so both sprites must point to the same
    // chain.
    EXPECT_EQ(left.halves, halvedAhead.Get("board", "right").halves);  // one sheet, one chain
    // Rounding odd sizes up, the widths are 151, 76, 38, 19, 10 and 5, which makes six levels
    // below the full size.
    EXPECT_EQ(left.halves->levels.size(), 6u);                         // 301 wide: down to 1/64

    DrawList list;
    list.clearColor = Color::Hex(0x203040);
    float x = 0;
    // Widths from full size down to 2 pixels make the renderer pick different levels. Images
    // narrower than 40 go to a lower row.
    for (const float w : {301.0f, 150.0f, 75.0f, 37.0f, 19.0f, 9.0f, 5.0f, 2.0f}) {
        for (const char* name : {"whole", "left", "right"}) {
            list.Add(DrawImage{{x, w < 40 ? 700.0f : 0.0f, w, w * 0.7f}, {"board", name}, {}});
            list.Add(DrawImage{{x, 850, w * 0.4f, w * 0.3f}, {"board", name}, {}});
            // Wraps the position at 480 to stay on the canvas: 0, 304, then 608 becomes 128.
            // Images may overlap or run off the edge, which does no harm as both canvases get the
            // same list.
            x = std::fmod(x + w + 3, 480.0f);
        }
    }
    auto expected = std::make_unique<SoftwareCanvas>(540, 960, SharedFonts(), onFirstUse);
    auto actual = std::make_unique<SoftwareCanvas>(540, 960, SharedFonts(), halvedAhead);
    expected->Render(list);
    actual->Render(list);
    // Guards the comparison: if the plain library needed no halving, equal pixels would say
    // nothing about the levels made ahead.
    EXPECT_GT(expected->renderer().stats().halvesMade, 0u);
    EXPECT_EQ(actual->renderer().stats().halvesMade, 0u);
    int differing = 0;
    for (int py = 0; py < 960; ++py) {
        for (int px = 0; px < 540; ++px) {
            // Compares exactly, without the tolerance of Near, since the two ways of halving must
            // agree to the last bit.
            differing += !(actual->PixelAt(px, py) == expected->PixelAt(px, py));
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, EveryBuiltinSpriteIsDrawn) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"ui",
         {"currency", "button", "panel", "pill", "circle", "white", "checkbox", "checkmark",
          "slider_track", "slider_fill", "slider_knob", "close", "back", "star", "lock", "gift",
          "shadow"}},
        {"dice",
         {"dice_1", "dice_2", "dice_3", "dice_4", "dice_5", "dice_6", "face_1", "face_2", "face_3",
          "face_4", "face_5", "face_6"}},
        {"tokens",
         {"durian", "chess", "chair", "towel", "orchid", "shiok", "chope", "car", "dog", "ship",
          "hat", "pork_floss_bun", "sg_flyer", "buttble_tea", "chilli_crab", "amocan",
          "chess_table", "red_plastic_chair", "chope_tissue"}},
        {"icons",
         {"category_spaces", "category_faces", "category_food", "category_goods", "chance", "jail",
          "go_to_jail", "corner", "go", "transport"}},
    };
    for (const auto& [atlas, names] : expected) {
        // The sizes must match as well, so a sprite added to the built-in art fails here until it
        // is listed above.
        EXPECT_EQ(sprites_.Atlas(atlas).size(), names.size()) << atlas;
        for (const std::string& name : names) {
            // Get answers an unknown name with the placeholder, whose pixels could pass the check
            // below, so the name has to exist first.
            ASSERT_TRUE(sprites_.Has(atlas, name)) << atlas << "/" << name;
            const Sprite& sprite = sprites_.Get(atlas, name);
            int opaque = 0;
            for (int y = 0; y < sprite.region.h; ++y) {
                for (int x = 0; x < sprite.region.w; ++x) {
                    opaque += sprite.image->At(sprite.region.x + x, sprite.region.y + y).a > 60;
                }
            }
            // More than a twentieth of the region must have an alpha above 60. For a 64 by 64
            // sprite that is 4096 / 20 = 204, so at least 205 pixels.
            EXPECT_GT(opaque, sprite.region.w * sprite.region.h / 20) << atlas << "/" << name;
        }
    }
}

TEST_F(RenderTest, CurrencyCoinCarriesItsLettering) {
    // Dark ink pixels in the middle of the gold coin: the "Q$" was drawn.
    const Sprite& coin = sprites_.Get("ui", "currency");
    int ink = 0;
    // The window is 32 by 24 pixels, 768 in all, in the image's own coordinates; more than 30 of
    // them have to be dark and nearly opaque.
    for (int y = 20; y < 44; ++y) {
        for (int x = 16; x < 48; ++x) {
            const Rgba8 p = coin.image->At(x, y);
            ink += p.r < 80 && p.g < 80 && p.a > 200;
        }
    }
    EXPECT_GT(ink, 30);
}

TEST_F(RenderTest, DiceFacesDifferByTheirPips) {
    // Counts the dark, nearly opaque pixels of one die. Only red is tested for darkness, and the
    // count serves just for comparing faces with each other.
    auto inkCount = [&](int face) {
        const Sprite& die = sprites_.Get("dice", "dice_" + std::to_string(face));
        int ink = 0;
        for (int y = 0; y < die.region.h; ++y) {
            for (int x = 0; x < die.region.w; ++x) {
                const Rgba8 p = die.image->At(x, y);
                ink += p.r < 80 && p.a > 200;
            }
        }
        return ink;
    };
    // Compares 3 with 4, 4 with 5 and 5 with 6; the line after the loop adds 2 with 3. Face 1 is
    // not compared.
    for (int face = 3; face < 6; ++face) {
        EXPECT_LT(inkCount(face), inkCount(face + 1)) << face;
    }
    EXPECT_LT(inkCount(2), inkCount(3));
}

}  // namespace
}  // namespace engine::sdl::testing
