/*
 * Decodes the whole image afresh on each call and keeps nothing, so every sampled point costs a
 * full load.
 */
#include "tests/driver/PngPixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

namespace driver_tests {

std::optional<unsigned> PngPixel(const std::filesystem::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // Whatever the file's own format, pixels become four bytes in R, G, B, A order, as the
    // indexing below needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    std::optional<unsigned> rgb;
    if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
        // Rows lie `pitch` bytes apart, which padding can make more than `w * 4`.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        rgb = (static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2];
    }
    SDL_FreeSurface(rgba);
    return rgb;
}

}  // namespace driver_tests
