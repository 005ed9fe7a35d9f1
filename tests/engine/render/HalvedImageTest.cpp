// Halved levels of a picture: integer rounding that gives the bytes of the float mean
// (round to nearest, halves away from zero) for every sum that four pixels can make.

#include "engine/render/HalvedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace engine {
namespace {

// The alpha-weighted mean of four pixels in floats, as pictures were halved before.
Image HalveInFloats(const Image& source) {
    const int w = std::max(1, source.width() / 2);
    const int h = std::max(1, source.height() / 2);
    Image half(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgba8 p = source.At(std::min(source.width() - 1, 2 * x + dx),
                                              std::min(source.height() - 1, 2 * y + dy));
                    const float pa = p.a;
                    r += p.r * pa;
                    g += p.g * pa;
                    b += p.b * pa;
                    a += pa;
                }
            }
            auto channel = [a](float v) {
                return static_cast<std::uint8_t>(a > 0 ? std::lround(v / a) : 0);
            };
            half.Set(x, y,
                     {channel(r), channel(g), channel(b),
                      static_cast<std::uint8_t>(std::lround(a / 4))});
        }
    }
    return half;
}

TEST(HalvedImageTest, IntegerRoundingEqualsTheFloatMeanForEverySum) {
    for (std::uint32_t alpha = 0; alpha <= 4 * 255; ++alpha) {
        ASSERT_EQ(HalvedAlpha(alpha), std::lround(static_cast<float>(alpha) / 4)) << alpha;
    }
    EXPECT_EQ(HalvedChannel(0, 0), 0);
    // Every weighted sum up to 255 times the alpha sum: a superset of what four pixels give.
    for (std::uint32_t alpha = 1; alpha <= 4 * 255; ++alpha) {
        const float a = static_cast<float>(alpha);
        for (std::uint32_t weighted = 0; weighted <= 255 * alpha; ++weighted) {
            const auto expected =
                static_cast<std::uint8_t>(std::lround(static_cast<float>(weighted) / a));
            if (HalvedChannel(weighted, alpha) != expected) {
                FAIL() << weighted << " / " << alpha;
            }
        }
    }
}

TEST(HalvedImageTest, HalvesMatchTheFloatHalvesByteForByte) {
    std::mt19937 random(13);
    const struct { int w, h; } sizes[] = {{64, 48}, {37, 21}, {1, 9}, {9, 1}, {1, 1}, {2, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        Image image(size.w, size.h);
        for (int y = 0; y < size.h; ++y) {
            for (int x = 0; x < size.w; ++x) {
                const auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
                // Opaque, clear and partly clear pixels, mixed within one block of four.
                const int kind = static_cast<int>(random() % 4);
                const std::uint8_t a = kind == 0 ? 255 : kind == 1 ? 0 : byte();
                image.Set(x, y, {byte(), byte(), byte(), a});
            }
        }
        // Whole blocks opaque too, which take a path of their own.
        for (int x = 0; x < std::min(size.w, 8); ++x) {
            for (int y = 0; y < std::min(size.h, 2); ++y) {
                Rgba8 p = image.At(x, y);
                p.a = 255;
                image.Set(x, y, p);
            }
        }
        const Image expected = HalveInFloats(image);
        const Image actual = Halve(image);
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        EXPECT_TRUE(std::equal(actual.data(), actual.data() + actual.width() * actual.height(),
                               expected.data()));
    }
}

}  // namespace
}  // namespace engine
