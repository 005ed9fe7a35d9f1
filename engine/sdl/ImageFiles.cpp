/*
 * Moves pictures between files and the engine's Image, with an SDL surface as the go-between.
 * Decoding converts what SDL_image loaded to four bytes per pixel and copies it out; saving wraps
 * the Image's own pixels without copying, so the surface lives only for that call. Failure reasons
 * are written only when the caller passed an error string.
 */
#include "engine/sdl/ImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine::sdl {

std::optional<Image> SdlImageDecoder::Decode(const std::filesystem::path& file,
                                             std::string* error) const {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the null check below, so the loaded surface is released on the failure path
    // too.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because SDL may pad them: pitch counts bytes, while
    // image.data() advances in pixels.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.data() + y * rgba->w,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    // SDL only reads the pixels; the const_cast is for its C signature.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(image.data()), image.width(), image.height(), 32, image.width() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok && error != nullptr) {
        *error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
