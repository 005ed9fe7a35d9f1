#pragma once
// Picture files through SDL2_image: PNG (and whatever else SDL_image reads) into an Image,
// and an Image out to PNG.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/SpriteLibrary.h"

namespace engine::sdl {

class SdlImageDecoder final : public ImageDecoder {
public:
    std::optional<Image> Decode(const std::filesystem::path& file,
                                std::string* error) const override;
};

// Writes `image` as a PNG file. Returns false with the reason in `error` on failure.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace engine::sdl
