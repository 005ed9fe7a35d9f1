/*
 * Opens font faces on demand, measures text with them and turns text into images. Requests for a
 * face go through Font, which finds an open one, resizes an old one or opens a new one from file
 * bytes held in memory. Measuring works at whole pixel sizes and scales the result back to the
 * fractional size asked for. The const methods change the face and width caches, so they are not
 * free of side effects.
 */
#include "engine/sdl/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine::sdl {
namespace {

// Sizes up to this are drawn at their own whole pixel size.
constexpr int EXACT_RASTER_SIZES = 32;
// The ratio between neighbouring sizes of the ladder above it.
constexpr double RASTER_LADDER_STEP = 1.06;

}  // namespace

int PixelSizeFor(float size) {
    // Rounds to the nearest whole size, halves upward, so 16.5 gives 17. Sizes that round to 0 or
    // less become 1, which also keeps the divisions by this size valid.
    return std::max(1, static_cast<int>(std::lround(size)));
}

int RasterSizeFor(float pixels) {
    const int exact = PixelSizeFor(pixels);
    if (exact <= EXACT_RASTER_SIZES) {
        return exact;
    }
    // The rungs either side, whole sizes; the nearer by ratio wins.
    const double rung = std::floor(std::log(pixels / static_cast<double>(EXACT_RASTER_SIZES)) /
                                   std::log(RASTER_LADDER_STEP));
    const auto size = [](double k) {
        return static_cast<int>(std::lround(EXACT_RASTER_SIZES * std::pow(RASTER_LADDER_STEP, k)));
    };
    const int below = std::max(EXACT_RASTER_SIZES, size(rung));
    const int above = std::max(below, size(rung + 1));
    return pixels / static_cast<float>(below) <= static_cast<float>(above) / pixels ? below : above;
}

FontSettings FontSettings::FromEnvironment() {
    FontSettings settings;
    // A variable that is set but empty counts as unset, and the default folder stays.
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
        // Opening one regular face now makes a missing font fail at construction and not at the
        // first text drawn.
        Font(FontStyle::Regular, 16);
    } catch (...) {
        // The destructor will not run after this throw, so TTF_Init is balanced here.
        TTF_Quit();
        throw;
    }
}

TtfFonts::~TtfFonts() {
    for (auto& [style, faces] : fonts_) {
        for (SizedFont& face : faces) {
            TTF_CloseFont(face.font);
        }
    }
    // Must come after the faces are closed, since they belong to the library this shuts down.
    TTF_Quit();
}

TTF_Font* TtfFonts::Font(FontStyle style, int pixelSize) const {
    pixelSize = std::max(1, pixelSize);
    std::vector<SizedFont>& faces = fonts_[static_cast<int>(style)];
    // A counter serves as the clock for last use. It goes up once per call, so no two faces carry
    // the same stamp.
    ++uses_;
    SizedFont* leastRecent = nullptr;
    for (SizedFont& face : faces) {
        if (face.pixelSize == pixelSize) {
            face.lastUse = uses_;
            return face.font;
        }
        if (leastRecent == nullptr || face.lastUse < leastRecent->lastUse) {
            leastRecent = &face;
        }
    }
    // The search above found no face of this size. Below the limit a new face is opened; at the
    // limit no further one is added to this style.
    if (faces.size() >= FACES_PER_STYLE && leastRecent != nullptr) {
        // Every face of this style is in use at another size: the one used longest ago is
        // set to this size (its glyph cache starts over).
        if (TTF_SetFontSize(leastRecent->font, pixelSize) != 0) {
            throw std::runtime_error(std::string("cannot size the font: ") + TTF_GetError());
        }
        leastRecent->pixelSize = pixelSize;
        leastRecent->lastUse = uses_;
        return leastRecent->font;
    }
    const std::filesystem::path file = settings_.FileFor(style);
    TTF_Font* font = OpenFromMemory(file, pixelSize);
    if (font == nullptr) {
        if (style != FontStyle::Regular) {
            // A missing variant falls back to the regular face with a synthesised style.
            TTF_Font* regular = OpenFromMemory(settings_.FileFor(FontStyle::Regular), pixelSize);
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
    faces.push_back(SizedFont{font, pixelSize, uses_});
    return font;
}

TTF_Font* TtfFonts::OpenFromMemory(const std::filesystem::path& file, int pixelSize) const {
    auto it = files_.find(file.string());
    if (it == files_.end()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            TTF_SetError("cannot read %s", file.string().c_str());
            return nullptr;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Only a file that could be read is stored, so a missing one is tried again at the next
        // call.
        it = files_.emplace(file.string(), std::move(bytes)).first;
    }
    const std::vector<char>& bytes = it->second;
    // SDL reads from these bytes without copying them, so the entry in files_ must stay unchanged
    // for as long as a face made from it is open.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        return nullptr;
    }
    // The 1 hands `source` over to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    return TTF_OpenFontRW(source, 1, pixelSize);
}

std::size_t TtfFonts::openFaces() const {
    std::size_t open = 0;
    for (const auto& [style, faces] : fonts_) {
        open += faces.size();
    }
    return open;
}

float TtfFonts::MeasureWidth(const std::string& utf8, float size, FontStyle style) const {
    if (utf8.empty()) {
        return 0;
    }
    const int pixelSize = PixelSizeFor(size);
    std::string key;
    key.reserve(utf8.size() + 8);
    // The key holds the rounded size, so 15.6 and 16.4 share one entry. Text "Hi" at size 16 with
    // style value 0 has the key "160|Hi".
    key.append(std::to_string(pixelSize))
        .push_back(static_cast<char>('0' + static_cast<int>(style)));
    key.push_back('|');
    key.append(utf8);
    float width = 0;
    if (const auto it = widths_.find(key); it != widths_.end()) {
        width = it->second;
    } else {
        if (const auto older = olderWidths_.find(key); older != olderWidths_.end()) {
            // The value is copied out and stored again among the newer widths below, which is how
            // a string still in use outlives the next change of generation.
            width = older->second;
        } else {
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(Font(style, pixelSize), utf8.c_str(), &w, &h) != 0) {
                // Text that cannot be measured counts as 0 wide, and that 0 is cached like any
                // other width.
                w = 0;
            }
            width = static_cast<float>(w);
        }
        if (widths_.size() >= WIDTHS_PER_GENERATION) {
            // The full map replaces the older one, whose entries are dropped. `width` was copied
            // before this, so losing the entry it came from does no harm.
            olderWidths_ = std::move(widths_);
            widths_.clear();
        }
        widths_.emplace(std::move(key), width);
    }
    // The cached width belongs to the whole size: 80 pixels measured at 16 become 82 for a size of
    // 16.4.
    return width * size / static_cast<float>(pixelSize);
}

// Takes no style: the regular face sets the line spacing for all of them, as it does the ascent
// below.
float TtfFonts::LineHeight(float size) const {
    const int pixelSize = PixelSizeFor(size);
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
    // The text is drawn in white with its coverage in the alpha channel, so a colour can be
    // multiplied in later.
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
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Rows are copied one at a time because the surface's pitch may include padding, while the
        // image's rows follow each other directly.
        std::memcpy(image.data() + y * rgba->w, row, static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::sdl
