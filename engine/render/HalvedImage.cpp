/*
 * Builds a chain of ever smaller copies of an image, each made from the one before by averaging
 * 2x2 blocks of pixels. Colours are weighted by alpha, so the hidden colour of transparent pixels
 * does not bleed into visible edges.
 */
#include "engine/render/HalvedImage.h"

#include <algorithm>

namespace engine {

Image Halve(const Image& source) {
    const int sw = source.width();
    const int sh = source.height();
    // A side never falls below 1, and an odd one rounds down: 5x3 gives 2x1, leaving the last
    // column and row unread.
    const int w = std::max(1, sw / 2);
    const int h = std::max(1, sh / 2);
    Image half(w, h);
    // With no pixels, the clamps below would yield index -1.
    if (source.empty()) {
        return half;
    }
    const Rgba8* pixels = source.data();
    Rgba8* out = half.data();
    for (int y = 0; y < h; ++y) {
        // The clamps matter for a side of 1, where both samples fall on the same row or column.
        const Rgba8* row0 = pixels + static_cast<std::size_t>(std::min(sh - 1, 2 * y)) * sw;
        const Rgba8* row1 = pixels + static_cast<std::size_t>(std::min(sh - 1, 2 * y + 1)) * sw;
        Rgba8* dst = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(sw - 1, 2 * x);
            const int x1 = std::min(sw - 1, 2 * x + 1);
            const Rgba8 p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            const std::uint32_t a = std::uint32_t{p[0].a} + p[1].a + p[2].a + p[3].a;
            if (a == 4 * 255) {
                // Opaque: the weighted mean is the plain mean, without divisions.
                dst[x] = {static_cast<std::uint8_t>(
                              (std::uint32_t{p[0].r} + p[1].r + p[2].r + p[3].r + 2) / 4),
                          static_cast<std::uint8_t>(
                              (std::uint32_t{p[0].g} + p[1].g + p[2].g + p[3].g + 2) / 4),
                          static_cast<std::uint8_t>(
                              (std::uint32_t{p[0].b} + p[1].b + p[2].b + p[3].b + 2) / 4),
                          255};
                continue;
            }
            // Each sum is at most 4 * 255 * 255 = 260100, well within 32 bits.
            std::uint32_t r = 0, g = 0, b = 0;
            for (const Rgba8& q : p) {
                r += std::uint32_t{q.r} * q.a;
                g += std::uint32_t{q.g} * q.a;
                b += std::uint32_t{q.b} * q.a;
            }
            dst[x] = {HalvedChannel(r, a), HalvedChannel(g, a), HalvedChannel(b, a),
                      HalvedAlpha(a)};
        }
    }
    return half;
}

// The source itself is not in the result: the first entry is already half size, and the list is
// empty when the first check fails.
std::vector<Image> HalveAll(const Image& image) {
    std::vector<Image> levels;
    for (int level = 0; HasLevelBelow(image.width(), level); ++level) {
        levels.push_back(Halve(level == 0 ? image : levels.back()));
    }
    return levels;
}

}  // namespace engine
