// Text measurement with the real DejaVu fonts, headless.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine::sdl::testing
