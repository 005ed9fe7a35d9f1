#pragma once
// Draws anti-aliased flat shapes into an Image: the tool our procedural art is made with.
// Every shape is a signed distance from its outline, so edges get one pixel of smooth coverage
// at any size. Colours blend source-over onto what is already there. The painter holds a
// reference to the image, which must outlive it; text needs a GlyphRasterizer (the drawing
// backend's fonts), which the painter does not own.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

// Renders text as white pixels with coverage in alpha; served by the backend's fonts.
class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    virtual Image RasterizeText(const std::string& utf8, int pixelSize, FontStyle style) const = 0;
};

class Painter {
public:
    explicit Painter(Image& image, const GlyphRasterizer* glyphs = nullptr);

    void Clear(Color color);
    void FillCircle(Vec2 centre, float radius, Color color);
    void StrokeCircle(Vec2 centre, float radius, float width, Color color);
    void FillEllipse(Vec2 centre, Vec2 radii, Color color);
    void FillRect(Rect rect, Color color) { FillRoundedRect(rect, 0, color); }
    void FillRoundedRect(Rect rect, float radius, Color color);
    void StrokeRoundedRect(Rect rect, float radius, float width, Color color);
    // A straight stroke with round ends.
    void Line(Vec2 from, Vec2 to, float width, Color color);
    // Joined round-ended strokes through `points`.
    void Polyline(const std::vector<Vec2>& points, float width, Color color);
    // Any simple polygon (even-odd rule).
    void FillPolygon(const std::vector<Vec2>& points, Color color);
    // Text centred on `centre`; without a rasterizer nothing is drawn.
    void Text(const std::string& utf8, Vec2 centre, int pixelSize, FontStyle style, Color color);

private:
    template <typename Distance>
    void FillDistance(Rect bounds, Distance distance, Color color);
    void Blend(int x, int y, Color color, float coverage);

    Image& image_;
    const GlyphRasterizer* glyphs_;
};

}  // namespace engine
