#pragma once
// Fills and copies written straight into the pixels of an ARGB8888 surface, with the
// arithmetic of SDL's software renderer, so a frame drawn this way is the frame SDL would have
// drawn, pixel for pixel:
//   - an opaque fill writes its colour;
//   - a blended fill is SDL's: the colour premultiplied once, c = c * (255 - a) / 255 + c'
//     on every channel, alpha included;
//   - a blended copy is SDL's generic blitter: the source's channels times the colour and alpha
//     modulation, premultiplied by the resulting alpha, then d = s + (255 - a) * d / 255 on
//     every channel, each product divided by 255 exactly (truncated).
// SDL runs its generic blitter one pixel at a time; these run four at a time where SSE2 is
// there, with the same integer results (an exact division by 255 of a 16-bit product).
//
// Rectangles are in the surface's pixels, already clipped by the caller's rules except for the
// final intersection with `clip`, which every call applies.

#include <cstdint>

namespace engine::sdl {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rows of 32-bit pixels: a surface or a picture.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
};

// A source picture's rows, and where its red channel lies: ARGB8888 keeps red in bits 16..23,
// RGBA32 (SDL's ABGR8888 on a little-endian machine) in bits 0..7.
struct SourceRows {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool redLow = false;
};

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

PixelRect Intersect(PixelRect a, PixelRect b);

// `rect` (clipped to `clip`) set to `pixel`.
void FillOpaque(const PixelRows& target, PixelRect clip, PixelRect rect, std::uint32_t pixel);
// `rect` (clipped to `clip`) blended with `color`.
void BlendFill(const PixelRows& target, PixelRect clip, PixelRect rect, Rgba color);
// `from` of `source` blended unscaled onto the target with its top-left at (x, y), modulated
// by `mod`; the part outside the source or `clip` is left out, as SDL's blit clips.
void BlendCopy(const SourceRows& source, PixelRect from, const PixelRows& target, PixelRect clip,
               int x, int y, Rgba mod);

}  // namespace engine::sdl
