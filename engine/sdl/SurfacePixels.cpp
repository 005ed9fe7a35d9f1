/*
 * Blends fills and picture copies into rows of 32-bit pixels using integer arithmetic only. Each
 * public call first cuts its rectangle down to the clip and the target, then works row by row. The
 * blended calls hand each row to a helper that takes four pixels at a time with SSE2 and finishes
 * the rest singly. Both paths must give the same numbers, so a change to the scalar formula needs
 * the same change in the vector one.
 */
#include "engine/sdl/SurfacePixels.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {

// The pitch counts bytes and may be larger than width * 4, so the step to a row is made on a byte
// pointer and only then cast back to pixels.
std::uint32_t* Row(const PixelRows& rows, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(rows.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * rows.pitch);
}

const std::uint32_t* Row(const SourceRows& rows, int y) {
    return reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const std::uint8_t*>(rows.pixels) +
        static_cast<std::ptrdiff_t>(y) * rows.pitch);
}

// x / 255, truncated, for 0 <= x <= 255 * 255.
constexpr std::uint32_t Div255(std::uint32_t x) {
    // Gives the exact truncated quotient without a division: 254 gives 255 >> 8 = 0, 255 gives 256
    // >> 8 = 1, and the largest input, 65025, gives 65280 >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// One pixel of BlendCopy; `mod` in the target's channel order (b, g, r, a).
inline std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dst, bool redLow,
                                const std::uint32_t mod[4]) {
    std::uint32_t s[4] = {src & 0xff, (src >> 8) & 0xff, (src >> 16) & 0xff, src >> 24};
    if (redLow) {
        // Swapping red and blue first puts the source in the order of `mod` and of the target, so
        // the loops below can treat the channels alike.
        std::swap(s[0], s[2]);
    }
    for (int c = 0; c < 4; ++c) {
        s[c] = Div255(s[c] * mod[c]);
    }
    const std::uint32_t a = s[3];
    const std::uint32_t inverse = 255 - a;
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Alpha is already the factor, so it is not multiplied by itself. With a = 128, a colour
        // of 200 becomes 100; over a target value of 100 the result is 100 + 127 * 100 / 255 =
        // 149.
        const std::uint32_t premultiplied = c == 3 ? a : Div255(s[c] * a);
        const std::uint32_t d = (dst >> (8 * c)) & 0xff;
        // The first term is at most a and the second at most 255 - a, so the sum fits in 8 bits
        // and cannot carry into the next channel.
        out |= (premultiplied + Div255(inverse * d)) << (8 * c);
    }
    return out;
}

#if defined(__SSE2__)
// Div255 on eight lanes. The largest sum, 65280, still fits an unsigned 16-bit lane, and the
// shifts are logical, so values above 32767 are not taken as negative.
inline __m128i Div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels of BlendCopy, widened to 16 bits a channel.
inline __m128i BlendTwo(__m128i s, __m128i d, bool redLow, __m128i mod) {
    if (redLow) {
        // Exchanges lanes 0 and 2 of each pixel, red and blue, and leaves green and alpha in
        // place.
        s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)),
                                _MM_SHUFFLE(3, 0, 1, 2));
    }
    s = Div255x8(_mm_mullo_epi16(s, mod));
    // Copies each pixel's modulated alpha into all four of its lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                          _MM_SHUFFLE(3, 3, 3, 3));
    // Colour channels times alpha; alpha itself times 255, which leaves it.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i multiplier = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
    s = Div255x8(_mm_mullo_epi16(s, multiplier));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inverse)));
}
#endif

void BlendCopyRow(const std::uint32_t* src, std::uint32_t* dst, int count, bool redLow,
                  const std::uint32_t mod[4]) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i modulation = _mm_set_epi16(
        static_cast<short>(mod[3]), static_cast<short>(mod[2]), static_cast<short>(mod[1]),
        static_cast<short>(mod[0]), static_cast<short>(mod[3]), static_cast<short>(mod[2]),
        static_cast<short>(mod[1]), static_cast<short>(mod[0]));
    // Alpha is the top byte in both source orders, so this mask works before any red and blue
    // swap.
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Wholly transparent source pixels leave the target as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), zero)) == 0xffff) {
            // Skipping changes no result: with alpha 0 the source adds 0 and the target is
            // multiplied by 255 / 255.
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low =
            BlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), redLow, modulation);
        const __m128i high =
            BlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), redLow, modulation);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
    }
#endif
    // Takes what is left after the groups of four, or the whole row without SSE2: of 10 pixels,
    // the vector loop does 8 and this one 2.
    for (; i < count; ++i) {
        dst[i] = BlendPixel(src[i], dst[i], redLow, mod);
    }
}

// `add` is the colour already multiplied by its alpha, and `inverse` is 255 minus that alpha. The
// two must belong together, because that is what keeps each sum within 255.
void BlendFillRow(std::uint32_t* dst, int count, const std::uint32_t add[4],
                  std::uint32_t inverse) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i addend = _mm_set_epi16(static_cast<short>(add[3]), static_cast<short>(add[2]),
                                         static_cast<short>(add[1]), static_cast<short>(add[0]),
                                         static_cast<short>(add[3]), static_cast<short>(add[2]),
                                         static_cast<short>(add[1]), static_cast<short>(add[0]));
    const __m128i factor = _mm_set1_epi16(static_cast<short>(inverse));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low =
            _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), factor)), addend);
        const __m128i high =
            _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), factor)), addend);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            out |= (Div255(((dst[i] >> (8 * c)) & 0xff) * inverse) + add[c]) << (8 * c);
        }
        dst[i] = out;
    }
}

}  // namespace

PixelRect Intersect(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a width or height of 0, not a negative one, so the row
    // loops of the callers draw nothing.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void FillOpaque(const PixelRows& target, PixelRect clip, PixelRect rect, std::uint32_t pixel) {
    const PixelRect r = Intersect(Intersect(rect, clip), {0, 0, target.width, target.height});
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = Row(target, y);
        std::fill(row + r.x, row + r.x + r.w, pixel);
    }
}

void BlendFill(const PixelRows& target, PixelRect clip, PixelRect rect, Rgba color) {
    const PixelRect r = Intersect(Intersect(rect, clip), {0, 0, target.width, target.height});
    // The colour is the same for every pixel, so it is premultiplied once here: 200 at alpha 128
    // adds 100 to each.
    const std::uint32_t a = color.a;
    // In the target's channel order: blue, green, red, alpha.
    const std::uint32_t add[4] = {Div255(color.b * a), Div255(color.g * a), Div255(color.r * a), a};
    for (int y = r.y; y < r.y + r.h; ++y) {
        BlendFillRow(Row(target, y) + r.x, r.w, add, 255 - a);
    }
}

void BlendCopy(const SourceRows& source, PixelRect from, const PixelRows& target, PixelRect clip,
               int x, int y, Rgba mod) {
    // The part of `from` inside the source, moving the target position with it.
    if (from.x < 0) {
        // from.x is negative here, so this narrows the width and moves the target right: from.x =
        // -3, w = 10, x = 20 becomes 0, 7 and 23.
        from.w += from.x;
        x -= from.x;
        from.x = 0;
    }
    if (from.y < 0) {
        from.h += from.y;
        y -= from.y;
        from.y = 0;
    }
    from.w = std::min(from.w, source.width - from.x);
    from.h = std::min(from.h, source.height - from.y);
    const PixelRect drawn =
        Intersect(Intersect({x, y, from.w, from.h}, clip), {0, 0, target.width, target.height});
    // Also covers a `from` wholly outside the source, whose width or height has gone to zero or
    // below by now.
    if (drawn.w <= 0 || drawn.h <= 0) {
        return;
    }
    const std::uint32_t modulation[4] = {mod.b, mod.g, mod.r, mod.a};
    for (int row = 0; row < drawn.h; ++row) {
        // What the clip cut off at the left or top must be skipped in the source too: with x = -4
        // and drawn.x = 0, reading starts 4 pixels further in.
        const std::uint32_t* src =
            Row(source, from.y + (drawn.y - y) + row) + from.x + (drawn.x - x);
        BlendCopyRow(src, Row(target, drawn.y + row) + drawn.x, drawn.w, source.redLow, modulation);
    }
}

}  // namespace engine::sdl
