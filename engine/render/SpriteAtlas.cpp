/*
 * Keeps sprites in a map ordered by name, so Names returns them sorted.
 */
#include "engine/render/SpriteAtlas.h"

#include <utility>

namespace engine {

const Sprite* SpriteAtlas::Find(std::string_view spriteName) const {
    const auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteAtlas::Add(std::string spriteName, Sprite sprite) {
    // A repeated name overwrites the old sprite in place: the last Add wins, and pointers from
    // Find see the new one.
    sprites_.insert_or_assign(std::move(spriteName), std::move(sprite));
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& entry : sprites_) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
