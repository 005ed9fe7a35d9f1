/*
 * Opens, measures and rasterises text fonts through SDL_ttf. Font is the centre: measuring and
 * rasterising get their handles from it, and it opens a file only when that style and size pair is
 * new. SDL_ttf works here in whole pixel sizes, so the measuring methods round the size, measure,
 * and scale the result back to the fractional size. Both caches are filled from const methods
 * through mutable maps, with no locking.
 */
#include "engine/sdl/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine::sdl {
namespace {

// Past this many cached widths the cache starts over; layout asks for the same few hundred
// strings frame after frame, so this bound is never reached in play.
constexpr std::size_t MAX_CACHED_WIDTHS = 8192;

}  // namespace

// Rounds to the nearest whole size, halves upward, and never below 1: 12.5 gives 13, and 0.3 gives
// 1.
int PixelSizeFor(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

FontSettings FontSettings::FromEnvironment() {
    FontSettings settings;
    // An unset or empty variable leaves the default folder in place.
    if (const char* folder = std::getenv("QUORVALE_FONT_DIR"); folder != nullptr && *folder) {
        settings.folder = folder;
    }
    return settings;
}

std::filesystem::path FontSettings::FileFor(FontStyle style) const {
    switch (style) {
        case FontStyle::Bold:
            return folder / bold;
        case FontStyle::Italic:
            return folder / italic;
        case FontStyle::BoldItalic:
            return folder / boldItalic;
        case FontStyle::Regular:
            break;
    }
    return folder / regular;
}

TtfFonts::TtfFonts(FontSettings settings) : settings_(std::move(settings)) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
    try {
        // Opening one regular font now makes a wrong folder fail at construction instead of at the
        // first text drawn.
        Font(FontStyle::Regular, 16);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so SDL_ttf is stopped here.
        TTF_Quit();
        throw;
    }
}

TtfFonts::~TtfFonts() {
    // Fonts have to be closed while SDL_ttf is still running.
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// The handle stays owned by this object, so callers must not close it. Throws when the style's
// file cannot be opened and, for a variant, the regular face cannot either.
TTF_Font* TtfFonts::Font(FontStyle style, int pixelSize) const {
    pixelSize = std::max(1, pixelSize);
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (const auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    const std::filesystem::path file = settings_.FileFor(style);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        if (style != FontStyle::Regular) {
            // A missing variant falls back to the regular face with a synthesised style.
            TTF_Font* regular =
                TTF_OpenFont(settings_.FileFor(FontStyle::Regular).c_str(), pixelSize);
            if (regular != nullptr) {
                const int bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
                const int italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
                TTF_SetFontStyle(regular,
                                 (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
                font = regular;
            }
        }
        if (font == nullptr) {
            throw std::runtime_error("cannot open font " + file.string() + ": " + TTF_GetError());
        }
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A fallback is stored under the style that was asked for, so the missing file is not tried
    // again at this size.
    fonts_.emplace(key, font);
    return font;
}

float TtfFonts::MeasureWidth(const std::string& utf8, float size, FontStyle style) const {
    if (utf8.empty()) {
        return 0;
    }
    const int pixelSize = PixelSizeFor(size);
    std::string key;
    key.reserve(utf8.size() + 8);
    // The key is size, style, a bar, then the text. The first bar ends the prefix, so bars inside
    // the text cannot make two entries collide.
    key.append(std::to_string(pixelSize))
        .push_back(static_cast<char>('0' + static_cast<int>(style)));
    key.push_back('|');
    key.append(utf8);
    float width = 0;
    if (const auto it = widths_.find(key); it != widths_.end()) {
        width = it->second;
    } else {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(Font(style, pixelSize), utf8.c_str(), &w, &h) != 0) {
            // Text that cannot be measured counts as zero wide, and that result is cached as well.
            w = 0;
        }
        width = static_cast<float>(w);
        if (widths_.size() >= MAX_CACHED_WIDTHS) {
            widths_.clear();
        }
        widths_.emplace(std::move(key), width);
    }
    // The cached width belongs to the whole pixel size, so it is scaled to the size asked for: 80
    // pixels measured at 16 for size 16.4 become 82.
    return width * size / static_cast<float>(pixelSize);
}

float TtfFonts::LineHeight(float size) const {
    const int pixelSize = PixelSizeFor(size);
    // Always the regular face, scaled back from the rounded size as in MeasureWidth.
    return static_cast<float>(TTF_FontLineSkip(Font(FontStyle::Regular, pixelSize))) * size /
           static_cast<float>(pixelSize);
}

float TtfFonts::Ascent(float size) const {
    const int pixelSize = PixelSizeFor(size);
    return static_cast<float>(TTF_FontAscent(Font(FontStyle::Regular, pixelSize))) * size /
           static_cast<float>(pixelSize);
}

Image TtfFonts::RasterizeText(const std::string& utf8, int pixelSize, FontStyle style) const {
    if (utf8.empty()) {
        return {};
    }
    // The text is rendered in white, with the glyph shapes carried by the alpha channel.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(Font(style, pixelSize), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        return {};
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // The source row is found by pitch in bytes, since SDL may pad rows; the Image's rows are
        // packed.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::memcpy(image.data() + y * rgba->w, row, static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::sdl
