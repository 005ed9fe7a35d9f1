/*
 * Decodes pictures with SDL_image into the engine's Image and saves an Image as PNG. Both decode
 * paths, from a file and from memory, end in ToImage, which owns the loaded surface, checks its
 * size, converts it to one pixel format and copies the pixels out. Failures give an empty optional
 * or false, with the reason written only when `error` is not null.
 */
#include "engine/sdl/ImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace engine::sdl {

namespace {

// Takes `loaded` (may be null: IMG's error is reported) and turns it into an Image.
std::optional<Image> ToImage(SDL_Surface* loaded, std::string* error) {
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return std::nullopt;
    }
    // Checked before converting, so an oversized picture does not cost a second full-size surface.
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > ImageDecoder::MAX_SIDE ||
        loaded->h > ImageDecoder::MAX_SIDE) {
        if (error != nullptr) {
            *error = "picture size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h) +
                     " refused";
        }
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    // RGBA32 puts the bytes in R, G, B, A order on either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may exceed width * 4. The Image side
    // counts pixels and the surface side bytes: at width 3, row 2 starts at pixel 6 and at byte 2
    // * pitch.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.data() + y * rgba->w,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

SdlImageDecoder::SdlImageDecoder() {
    IMG_Init(IMG_INIT_PNG);
}

std::optional<Image> SdlImageDecoder::Decode(const std::filesystem::path& file,
                                             std::string* error) const {
    return ToImage(IMG_Load(file.c_str()), error);
}

std::optional<Image> SdlImageDecoder::DecodeBytes(std::string_view bytes,
                                                  std::string* error) const {
    // The upper bound keeps the cast to int below from overflowing.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        if (error != nullptr) {
            *error = "no picture in an empty answer";
        }
        return std::nullopt;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    // The 1 makes SDL_image close `source`, whether or not decoding succeeds.
    return ToImage(IMG_Load_RW(source, 1), error);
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
    // Frees only the surface itself; the pixels belong to `image`.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
