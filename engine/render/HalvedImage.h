#pragma once
// Halved copies of a picture, drawn when a sprite is shown well below its size: each level is
// half the one above, each pixel the alpha-weighted mean of four.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// The most halvings a picture gets (down to 1/64 of its size).
constexpr int MAX_HALVINGS = 6;

// Whether a picture `width` wide has a level below `level` (0 is the picture itself).
inline bool HasLevelBelow(int width, int level) {
    const float scale = 1.0f / static_cast<float>(1 << level);
    return level < MAX_HALVINGS && static_cast<float>(width) * scale >= 4;
}

// One channel of a halved pixel: `weighted` is the sum of the four channel values times their
// alphas, `alpha` the sum of the alphas; rounded to nearest, halves up. 0 when all are clear.
inline std::uint8_t HalvedChannel(std::uint32_t weighted, std::uint32_t alpha) {
    return static_cast<std::uint8_t>(alpha > 0 ? (2 * weighted + alpha) / (2 * alpha) : 0);
}
// The mean of four alphas, rounded to nearest, halves up.
inline std::uint8_t HalvedAlpha(std::uint32_t alpha) {
    return static_cast<std::uint8_t>((alpha + 2) / 4);
}

// The halved levels of one picture, level 1 first, made ahead of drawing.
struct ImageHalves {
    std::shared_ptr<const Image> of;
    std::vector<Image> levels;
};

// Half the size (at least 1x1); an odd last column or row is paired with itself.
Image Halve(const Image& source);
// Every level below `image` that a renderer may draw, level 1 first.
std::vector<Image> HalveAll(const Image& image);

}  // namespace engine
