#pragma once
// The text fonts, through SDL2_ttf: measurement for the UI kit's layout (FontMetrics),
// rasterising for drawn art (GlyphRasterizer), and the TTF_Font handles the renderer draws
// text runs with. Works without a window or video device.
//
// Fonts open lazily, a face per style and whole pixel size, from the font file's bytes read
// into memory once (a face loading a glyph then reads no file), up to FACES_PER_STYLE faces of a
// style; past that, the face of that style used longest ago is set to the size asked for. The
// sizes in use stay open with their glyph caches, and a session that shows text at many sizes
// (fitted names, scaling popups) keeps a bounded number of faces. This object owns them.
// Measurements are cached per string, size and style, in two generations: strings asked for again
// stay, strings asked for once (a counter passing through its values) age out, so the cache holds
// at most twice WIDTHS_PER_GENERATION entries. Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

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

    // The font of that style set to a whole pixel size (at least 1). Use the handle before
    // asking for another size: that may set the same face to the other size.
    TTF_Font* Font(FontStyle style, int pixelSize) const;

    // The board and its pages show about two dozen sizes of the bold face (fitted tile names,
    // labels, titles); with fewer faces than sizes in use, faces trade sizes many times a
    // frame, and each trade drops the glyphs the face had cached.
    static constexpr std::size_t FACES_PER_STYLE = 32;
    // How many faces are open now.
    std::size_t openFaces() const;

    static constexpr std::size_t WIDTHS_PER_GENERATION = 1024;
    // How many measurements are cached now.
    std::size_t cachedWidths() const { return widths_.size() + olderWidths_.size(); }

private:
    // A face of the file at that size, read from the file's bytes in memory: the glyphs a face
    // loads later then cost no reads of the file. Null (with SDL_ttf's error) when the file
    // cannot be read or is no font.
    TTF_Font* OpenFromMemory(const std::filesystem::path& file, int pixelSize) const;

    FontSettings settings_;
    // Each font file's bytes, read once; every face of the file reads from them (the
    // destructor closes the faces before the bytes go).
    mutable std::map<std::string, std::vector<char>> files_;
    struct SizedFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        std::uint64_t lastUse = 0;
    };
    mutable std::map<int, std::vector<SizedFont>> fonts_;
    mutable std::uint64_t uses_ = 0;
    mutable std::unordered_map<std::string, float> widths_;
    mutable std::unordered_map<std::string, float> olderWidths_;
};

// The whole pixel size a fractional font size is drawn and measured at.
int PixelSizeFor(float size);
// The pixel size a run of that size is rasterised at for drawing: the whole size up to
// 32 pixels, above that the nearest of a ladder of sizes about 6 % apart (the texture is then
// scaled by about 3 % at most). Text that grows or shrinks on screen (a popup scaling in) thus
// opens a bounded number of fonts and caches a bounded number of textures.
int RasterSizeFor(float pixels);

}  // namespace engine::sdl
