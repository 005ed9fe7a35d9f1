#pragma once
// A CPU-side picture: straight-alpha RGBA, 8 bits per channel, rows top to bottom. Sprites
// keep their pixels in one of these (shared between the sprites of one sheet); the drawing
// backend turns it into a texture once and caches it.

#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    // A transparent picture of the given size.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    Rgba8 At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Rgba8 value) { pixels_[Index(x, y)] = value; }
    // Rows of `width` pixels, top row first; byte order R, G, B, A.
    const Rgba8* data() const { return pixels_.data(); }
    Rgba8* data() { return pixels_.data(); }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

}  // namespace engine
