#pragma once
// A named set of sprites, looked up by name. Filled once when the library loads the atlas
// (from files, from a procedural builder, or both); read-only afterwards.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // nullptr when the atlas has no sprite of that name.
    const Sprite* Find(std::string_view spriteName) const;
    // Adds or replaces a sprite.
    void Add(std::string spriteName, Sprite sprite);
    std::vector<std::string> Names() const;
    std::size_t size() const { return sprites_.size(); }

private:
    std::string name_;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
