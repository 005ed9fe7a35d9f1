#pragma once
// A sprite: a rectangle of pixels in a shared image, with optional nine-slice borders.
// Sprites are values; the pixels are shared (one image per sheet or per file), so copying a
// sprite is cheap and the pixels live as long as any sprite or texture cache holds them.

#include <memory>

#include "engine/render/Image.h"

namespace engine {

struct ImageHalves;  // engine/render/HalvedImage.h

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Nine-slice borders in source pixels. A sprite with any border above zero is drawn sliced:
// the corners keep their size and the edges and centre stretch.
struct SpriteBorder {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::shared_ptr<const Image> image;
    PixelRect region;
    SpriteBorder border;
    // The image's halved levels, when they were made ahead of drawing; else null and the
    // renderer makes them as it needs them. Only used while `halves->of` is `image`.
    std::shared_ptr<const ImageHalves> halves;
    // The stand-in for a sprite that could not be found.
    bool placeholder = false;

    float width() const { return static_cast<float>(region.w); }
    float height() const { return static_cast<float>(region.h); }
    // A sprite covering all of `image`.
    static Sprite Whole(std::shared_ptr<const Image> image, SpriteBorder border = {});
};

}  // namespace engine
