/*
 * Builds a sprite spanning its whole image; the size is read before the pointer is moved away.
 */
#include "engine/render/Sprite.h"

#include <utility>

namespace engine {

Sprite Sprite::Whole(std::shared_ptr<const Image> image, SpriteBorder border) {
    Sprite sprite;
    sprite.region = {0, 0, image->width(), image->height()};
    sprite.image = std::move(image);
    sprite.border = border;
    return sprite;
}

}  // namespace engine
