#pragma once
// Picture files through SDL2_image: PNG (and whatever else SDL_image reads) into an Image, from
// a file or from bytes in memory, and an Image out to PNG.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/SpriteLibrary.h"

namespace engine::sdl {

// Decoding is safe on any thread (an atlas read ahead off the main thread): SDL_image's PNG
// reader is set up when the decoder is made, and SDL keeps its errors per thread.
class SdlImageDecoder final : public ImageDecoder {
public:
    SdlImageDecoder();
    std::optional<Image> Decode(const std::filesystem::path& file,
                                std::string* error) const override;
    std::optional<Image> DecodeBytes(std::string_view bytes, std::string* error) const override;
};

// Writes `image` as a PNG file. Returns false with the reason in `error` on failure.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace engine::sdl
