/*
 * Rasterizes shapes by evaluating a signed distance, negative inside, at pixel centres. Each shape
 * method supplies a bounding rectangle and a distance function to FillDistance, which clips to the
 * image, turns distance into coverage and passes each pixel to Blend. Strokes reuse an outline's
 * distance by taking its absolute value and subtracting half the width. Text skips the distance
 * step and blends a rasterized glyph image, using its alpha as coverage.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Projects `p` onto the segment and clamps to its ends, which is what makes strokes round-ended.
// For a = (0,0), b = (10,0), p = (13,4), h is 1.3 clamped to 1, and the distance is the length of
// (3,4), 5. A zero-length segment measures to `a`.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float lengthSquared = ba.x * ba.x + ba.y * ba.y;
    const float h = lengthSquared > 0 ? Clamp01((pa.x * ba.x + pa.y * ba.y) / lengthSquared) : 0;
    return (pa - ba * h).Length();
}

float RoundedRectDistance(Vec2 p, Rect r, float radius) {
    // A larger radius would make the corner arcs overlap, so it stops at half the shorter side.
    radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
    const Vec2 half{r.w * 0.5f, r.h * 0.5f};
    const Vec2 centre{r.x + half.x, r.y + half.y};
    const float qx = std::fabs(p.x - centre.x) - half.x + radius;
    const float qy = std::fabs(p.y - centre.y) - half.y + radius;
    const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    // The first term measures outside the inner rectangle left after removing the radius, the
    // second is the depth within it. For a 100x40 rectangle with radius 10, the middle of the
    // right side gives 10 + 0 - 10 = 0 and the centre gives 0 - 10 - 10 = -20.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Clamping first keeps values beyond 0..1 from wrapping in the byte; 0.5 becomes 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

Painter::Painter(Image& image, const GlyphRasterizer* glyphs) : image_(image), glyphs_(glyphs) {}

void Painter::Clear(Color color) {
    const Rgba8 value{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::fill(image_.data(), image_.data() + image_.width() * image_.height(), value);
}

// Source-over for straight alpha: colours are weighted by alpha, then divided by the resulting
// alpha. Half-transparent red over opaque blue gives (128, 0, 128, 255). The coordinates must lie
// inside the image, so callers clip first.
void Painter::Blend(int x, int y, Color color, float coverage) {
    const float srcA = color.a * coverage;
    // Besides saving work, this keeps outA above zero for the division below.
    if (srcA <= 0.0f) {
        return;
    }
    const Rgba8 dst = image_.At(x, y);
    const float dstA = static_cast<float>(dst.a) / 255.0f;
    const float outA = srcA + dstA * (1.0f - srcA);
    auto channel = [&](float src, std::uint8_t d) {
        const float dv = static_cast<float>(d) / 255.0f;
        return (src * srcA + dv * dstA * (1.0f - srcA)) / outA;
    };
    image_.Set(x, y,
               {ToByte(channel(color.r, dst.r)), ToByte(channel(color.g, dst.g)),
                ToByte(channel(color.b, dst.b)), ToByte(outA)});
}

template <typename Distance>
void Painter::FillDistance(Rect bounds, Distance distance, Color color) {
    // One extra pixel on each side leaves room for the soft edge; clamping to the image meets
    // Blend's precondition.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y - 1)));
    const int x1 = std::min(image_.width(), static_cast<int>(std::ceil(bounds.x + bounds.w + 1)));
    const int y1 = std::min(image_.height(), static_cast<int>(std::ceil(bounds.y + bounds.h + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Coverage is half on the outline, full from half a pixel inside and zero from half a
            // pixel outside; a distance of -0.2 gives 0.7.
            Blend(x, y, color, Clamp01(0.5f - distance(p)));
        }
    }
}

void Painter::FillCircle(Vec2 c, float radius, Color color) {
    FillDistance(
        {c.x - radius, c.y - radius, radius * 2, radius * 2},
        [&](Vec2 p) { return (p - c).Length() - radius; }, color);
}

void Painter::StrokeCircle(Vec2 c, float radius, float width, Color color) {
    // The stroke straddles the radius: radius 10 and width 4 cover 8 to 12.
    const float outer = radius + width * 0.5f;
    FillDistance(
        {c.x - outer, c.y - outer, outer * 2, outer * 2},
        [&](Vec2 p) { return std::fabs((p - c).Length() - radius) - width * 0.5f; }, color);
}

void Painter::FillEllipse(Vec2 c, Vec2 radii, Color color) {
    // Distance in the unit circle's space, scaled back by the smaller radius: exact enough
    // for the one-pixel edge of the mild ellipses the art uses.
    const float scale = std::min(radii.x, radii.y);
    FillDistance(
        {c.x - radii.x, c.y - radii.y, radii.x * 2, radii.y * 2},
        [&](Vec2 p) {
            const Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
            // With radii (20, 10), a point 2 pixels past the long end yields 0.1 * 10 = 1, while
            // along the short axis the result is exact.
            return (q.Length() - 1.0f) * scale;
        },
        color);
}

void Painter::FillRoundedRect(Rect r, float radius, Color color) {
    FillDistance(
        r, [&](Vec2 p) { return RoundedRectDistance(p, r, radius); }, color);
}

void Painter::StrokeRoundedRect(Rect r, float radius, float width, Color color) {
    const float half = width * 0.5f;
    FillDistance(
        {r.x - half, r.y - half, r.w + width, r.h + width},
        [&](Vec2 p) { return std::fabs(RoundedRectDistance(p, r, radius)) - half; }, color);
}

void Painter::Line(Vec2 from, Vec2 to, float width, Color color) {
    Polyline({from, to}, width, color);
}

// Takes the nearest distance over all segments and fills once, so a translucent colour is not
// blended twice where segments meet.
void Painter::Polyline(const std::vector<Vec2>& points, float width, Color color) {
    if (points.empty()) {
        return;
    }
    float minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (Vec2 p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float half = width * 0.5f;
    FillDistance(
        {minX - half, minY - half, maxX - minX + width, maxY - minY + width},
        [&](Vec2 p) {
            // Starting from the first point lets a single-point list draw a round dot.
            float best = (p - points[0]).Length();
            for (std::size_t i = 1; i < points.size(); ++i) {
                best = std::min(best, SegmentDistance(p, points[i - 1], points[i]));
            }
            return best - half;
        },
        color);
}

void Painter::FillPolygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3) {
        return;
    }
    float minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (Vec2 p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    FillDistance(
        {minX, minY, maxX - minX, maxY - minY},
        [&](Vec2 p) {
            float best = 1e30f;
            bool inside = false;
            // `j` trails `i` by one and starts at the last point, which closes the outline.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2 a = points[i];
                const Vec2 b = points[j];
                best = std::min(best, SegmentDistance(p, a, b));
                // Counts edges crossed by a ray going right from `p`. Edge (0,0) to (10,10) with p
                // = (2,5) crosses at x = 5, so it toggles. The strict comparison counts a shared
                // vertex once and skips horizontal edges, which would divide by zero.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside ? -best : best;
        },
        color);
}

void Painter::Text(const std::string& utf8, Vec2 centre, int pixelSize, FontStyle style,
                   Color color) {
    if (glyphs_ == nullptr) {
        return;
    }
    const Image glyphs = glyphs_->RasterizeText(utf8, pixelSize, style);
    // Rounded to whole pixels so glyphs are copied without resampling: centre 100 and width 31
    // give 84.5, hence 85.
    const int left =
        static_cast<int>(std::lround(centre.x - static_cast<float>(glyphs.width()) / 2));
    const int top =
        static_cast<int>(std::lround(centre.y - static_cast<float>(glyphs.height()) / 2));
    for (int y = 0; y < glyphs.height(); ++y) {
        for (int x = 0; x < glyphs.width(); ++x) {
            const int tx = left + x;
            const int ty = top + y;
            // Text may hang over the border, and Blend does no bounds check.
            if (tx >= 0 && ty >= 0 && tx < image_.width() && ty < image_.height()) {
                Blend(tx, ty, color, static_cast<float>(glyphs.At(x, y).a) / 255.0f);
            }
        }
    }
}

}  // namespace engine
