#pragma once
// The text fonts, through SDL2_ttf: measurement for the UI kit's layout (FontMetrics),
// rasterising for drawn art (GlyphRasterizer), and the TTF_Font handles the renderer draws
// text runs with. Works without a window or video device.
//
// Fonts open lazily, one per style and whole pixel size, and stay open for the lifetime of
// this object, which owns them. Measurements are cached per string, size and style.
// Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// Which font files to use. The default is DejaVu Sans from fonts-dejavu-core; the folder can
// be moved with $QUORVALE_FONT_DIR.
struct FontSettings {
    std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    std::string regular = "DejaVuSans.ttf";
    std::string bold = "DejaVuSans-Bold.ttf";
    std::string italic = "DejaVuSans-Oblique.ttf";
    std::string boldItalic = "DejaVuSans-BoldOblique.ttf";

    static FontSettings FromEnvironment();
    std::filesystem::path FileFor(FontStyle style) const;
};

class TtfFonts final : public FontMetrics, public GlyphRasterizer {
public:
    // Throws std::runtime_error naming the file when a regular font cannot be opened.
    explicit TtfFonts(FontSettings settings = FontSettings::FromEnvironment());
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    float MeasureWidth(const std::string& utf8, float size, FontStyle style) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;
    Image RasterizeText(const std::string& utf8, int pixelSize, FontStyle style) const override;

    // The font of that style at a whole pixel size (at least 1).
    TTF_Font* Font(FontStyle style, int pixelSize) const;

private:
    FontSettings settings_;
    mutable std::map<std::pair<int, int>, TTF_Font*> fonts_;
    mutable std::unordered_map<std::string, float> widths_;
};

// The whole pixel size a fractional font size is drawn and measured at.
int PixelSizeFor(float size);

}  // namespace engine::sdl
