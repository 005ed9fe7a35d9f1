#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

Image MakePlaceholderImage() {
    constexpr int SIZE = 16;
    constexpr int CELL = 4;
    Image image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
            image.Set(x, y, magenta ? Rgba8{255, 0, 255, 255} : Rgba8{0, 0, 0, 255});
        }
    }
    return image;
}

SpriteLibrary::SpriteLibrary(std::filesystem::path spritesFolder, const ImageDecoder* decoder,
                             const GlyphRasterizer* glyphs)
    : folder_(std::move(spritesFolder)), decoder_(decoder), glyphs_(glyphs) {
    placeholder_ = Sprite::Whole(std::make_shared<const Image>(MakePlaceholderImage()));
    placeholder_.placeholder = true;
}

void SpriteLibrary::RegisterBuilder(std::string atlasName, Builder builder) {
    builders_.insert_or_assign(std::move(atlasName), std::move(builder));
}

const SpriteAtlas& SpriteLibrary::Atlas(std::string_view atlasName) {
    return Load(atlasName);
}

SpriteAtlas& SpriteLibrary::Load(std::string_view atlasName) {
    if (const auto it = atlases_.find(atlasName); it != atlases_.end()) {
        return *it->second;
    }
    auto atlas = std::make_unique<SpriteAtlas>(std::string(atlasName));
    bool found = false;
    if (const auto builder = builders_.find(atlasName); builder != builders_.end()) {
        builder->second(*atlas, glyphs_);
        found = true;
    }
    std::error_code ec;
    const std::filesystem::path dir = folder_ / std::string(atlasName);
    if (!folder_.empty() && decoder_ != nullptr && std::filesystem::is_directory(dir, ec)) {
        found = true;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".png") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string error;
            std::optional<Image> image = decoder_->Decode(file, &error);
            if (!image) {
                Log::Warning("Sprite file unreadable: " + file.string() + ": " + error);
                continue;
            }
            atlas->Add(file.stem().string(),
                       Sprite::Whole(std::make_shared<const Image>(std::move(*image))));
        }
    }
    if (!found) {
        Log::Warning("Sprite atlas not found: \"" + std::string(atlasName) + "\"");
    }
    SpriteAtlas& ref = *atlas;
    atlases_.emplace(std::string(atlasName), std::move(atlas));
    return ref;
}

const Sprite& SpriteLibrary::Get(std::string_view atlasName, std::string_view spriteName) {
    if (const Sprite* sprite = Load(atlasName).Find(spriteName)) {
        return *sprite;
    }
    std::string key = std::string(atlasName) + "/" + std::string(spriteName);
    if (warned_.insert(key).second) {
        Log::Warning("Missing sprite \"" + key + "\": drawing the placeholder");
    }
    return placeholder_;
}

bool SpriteLibrary::Has(std::string_view atlasName, std::string_view spriteName) {
    return Load(atlasName).Find(spriteName) != nullptr;
}

}  // namespace engine
