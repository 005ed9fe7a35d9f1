// Text measurement with the real DejaVu fonts, headless.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

TEST(TtfFontsTest, WidthGrowsWithLengthAndSize) {
    const FontMetrics& fonts = SharedFonts();
    const float one = fonts.MeasureWidth("Roll", 24, FontStyle::Regular);
    const float two = fonts.MeasureWidth("Roll the dice", 24, FontStyle::Regular);
    EXPECT_GT(one, 10);
    EXPECT_GT(two, one);
    // Doubling the size should about double the width; 1.8 leaves room for rounding of the glyph
    // widths.
    EXPECT_GT(fonts.MeasureWidth("Roll", 48, FontStyle::Regular), one * 1.8f);
    EXPECT_EQ(fonts.MeasureWidth("", 24, FontStyle::Regular), 0);
}

TEST(TtfFontsTest, BoldIsAtLeastAsWideAsRegular) {
    const FontMetrics& fonts = SharedFonts();
    for (const char* text : {"Quorvale", "Pay Acquisition Fee", "Q$ 1,250"}) {
        EXPECT_GE(fonts.MeasureWidth(text, 20, FontStyle::Bold),
                  fonts.MeasureWidth(text, 20, FontStyle::Regular))
            << text;
        EXPECT_GT(fonts.MeasureWidth(text, 20, FontStyle::Italic), 0) << text;
    }
}

TEST(TtfFontsTest, FractionalSizesScaleSmoothly) {
    const FontMetrics& fonts = SharedFonts();
    const float small = fonts.MeasureWidth("Dashboard", 20, FontStyle::Regular);
    const float between = fonts.MeasureWidth("Dashboard", 20.4f, FontStyle::Regular);
    EXPECT_GE(between, small);
    // 20.4 is 2 percent above 20, so the width should grow by about that much. Treating it as size
    // 21 would already add about 5 percent, which is the limit here.
    EXPECT_LT(between, small * 1.05f);
}

TEST(TtfFontsTest, LineMetricsAreSane) {
    const FontMetrics& fonts = SharedFonts();
    EXPECT_GT(fonts.LineHeight(24), 24);
    EXPECT_LT(fonts.LineHeight(24), 40);
    EXPECT_GT(fonts.Ascent(24), 12);
    // The ascent is only the part above the baseline, so the line must be taller to hold the
    // descenders.
    EXPECT_LT(fonts.Ascent(24), fonts.LineHeight(24));
}

// A counter shown for a whole session measures strings it never shows again; those must age
// out while the strings measured again and again stay cached (and keep their widths).
TEST(TtfFontsTest, WidthCacheStaysBoundedAndKeepsTheStringsInUse) {
    TtfFonts fonts;
    const float roll = fonts.MeasureWidth("Roll Dice", 20, FontStyle::Bold);
    const std::size_t bound = 2 * TtfFonts::WIDTHS_PER_GENERATION;
    for (int i = 0; i < 20000; ++i) {
        fonts.MeasureWidth("Q$ " + std::to_string(i), 18, FontStyle::Regular);
        if (i % 500 == 0) {
            EXPECT_EQ(fonts.MeasureWidth("Roll Dice", 20, FontStyle::Bold), roll) << i;
        }
        ASSERT_LE(fonts.cachedWidths(), bound) << i;
    }
    EXPECT_GT(fonts.cachedWidths(), TtfFonts::WIDTHS_PER_GENERATION / 2);
}

// Fitted names and scaling popups ask for text at dozens of sizes: the faces stay bounded, and
// a face set to another size measures as a face opened at that size.
TEST(TtfFontsTest, ManySizesKeepABoundedNumberOfFacesAndMeasureAlike) {
    // What faces opened at each size measure.
    // A new string each round, so the second round's widths come from the faces, not the
    // cache.
    const std::array<std::string, 2> texts{"Tile 42", "Rent Q$ 1,250"};
    struct Expected {
        float regular[2], bold[2], ascent;
    };
    std::vector<Expected> expected;
    for (int px = 6; px <= 60; ++px) {
        const TtfFonts fresh;
        const auto size = static_cast<float>(px);
        Expected e{};
        for (std::size_t t = 0; t < texts.size(); ++t) {
            e.regular[t] = fresh.MeasureWidth(texts[t], size, FontStyle::Regular);
            e.bold[t] = fresh.MeasureWidth(texts[t], size, FontStyle::Bold);
        }
        e.ascent = fresh.Ascent(size);
        expected.push_back(e);
    }
    TtfFonts fonts;
    for (std::size_t round = 0; round < texts.size(); ++round) {
        for (int px = 6; px <= 60; ++px) {
            const auto size = static_cast<float>(px);
            const Expected& e = expected[static_cast<std::size_t>(px - 6)];
            EXPECT_EQ(fonts.MeasureWidth(texts[round], size, FontStyle::Regular), e.regular[round])
                << px;
            EXPECT_EQ(fonts.MeasureWidth(texts[round], size, FontStyle::Bold), e.bold[round]) << px;
            EXPECT_EQ(fonts.Ascent(size), e.ascent) << px;
        }
    }
    EXPECT_LE(fonts.openFaces(), 2 * TtfFonts::FACES_PER_STYLE);
}

TEST(TtfFontsTest, RasterSizesAreExactWhenSmallAndFewWhenLarge) {
    for (int px = 1; px <= 32; ++px) {
        EXPECT_EQ(RasterSizeFor(static_cast<float>(px)), px);
    }
    // A title scaling in from 25 to 300 pixels in fine steps.
    std::set<int> sizes;
    for (float px = 33; px <= 300; px += 0.25f) {
        const int raster = RasterSizeFor(px);
        sizes.insert(raster);
        EXPECT_NEAR(px / static_cast<float>(raster), 1.0f, 0.035f) << px;
    }
    EXPECT_LT(sizes.size(), 50u);
}

TEST(TtfFontsTest, MissingFontFolderFailsWithTheFileName) {
    FontSettings settings;
    settings.folder = "/nonexistent/fonts";
    try {
        // A separate font set is opened here because the shared one uses the default settings. The
        // constructor itself has to throw; if it returns, FAIL ends the test.
        TtfFonts fonts(settings);
        FAIL() << "opened fonts from a missing folder";
    } catch (const std::runtime_error& e) {
        // The full path is looked for, so the message must name the font file and not just the
        // folder.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans.ttf"),
                  std::string::npos)
            << e.what();
    }
}

// Each font file is read once: faces opened later, at other sizes and styles, come from the
// bytes in memory, so they open (and draw) even after the files are gone.
TEST(TtfFontsTest, FacesOpenedLaterNeedNoFontFile) {
    const FontSettings shipped;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("quorvale-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&shipped)));
    std::filesystem::create_directories(folder);
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        std::filesystem::copy_file(shipped.FileFor(style),
                                   folder / shipped.FileFor(style).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    FontSettings settings;
    settings.folder = folder;
    TtfFonts fonts(settings);
    const float regular = fonts.MeasureWidth("Copper Pot Bakery", 18, FontStyle::Regular);
    EXPECT_GT(fonts.MeasureWidth("Copper Pot Bakery", 18, FontStyle::Bold), 0);
    std::filesystem::remove_all(folder);
    for (int size : {12, 24, 40, 57}) {
        SCOPED_TRACE(size);
        EXPECT_GT(fonts.MeasureWidth("ACQUIRE Q$1500", static_cast<float>(size), FontStyle::Bold),
                  0);
        EXPECT_GT(fonts.RasterizeText("Valid til June", size, FontStyle::Regular).width(), 0);
    }
    EXPECT_FLOAT_EQ(fonts.MeasureWidth("Copper Pot Bakery", 18, FontStyle::Regular), regular);
}

}  // namespace
}  // namespace engine::sdl::testing
