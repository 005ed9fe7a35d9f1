#pragma once
// Something a canvas draws: a coloured rectangle, an image, a text. A graphic that is a
// raycast target takes touches at its rectangle (and passes them to the pointer handlers on
// its object or above it); one that is not is only drawn. Graphics draw in hierarchy order,
// depth first: later siblings over earlier ones, children over parents.
//
// Visible means: active and enabled, its canvas group alpha above zero, not fully clipped.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {
class FontMetrics;
}

namespace engine::ui {

class RectTransform;

// What a graphic needs while it draws.
struct DrawContext {
    DrawList& list;
    const FontMetrics& fonts;
    float alpha = 1;  // of the canvas groups above
    double time = 0;  // unscaled seconds, for carets
    // Opaque rectangles drawn later (by canvases above): a graphic wholly inside one would
    // be painted over, so it is not drawn at all.
    std::vector<Rect> occluders;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform& rect() const;
    // Adds this graphic's commands to the list.
    virtual void Draw(DrawContext& context) = 0;
    // Whether `screenPoint` hits this graphic (its rectangle by default).
    virtual bool HitTest(Vec2 screenPoint) const;
    // Every pixel it may paint lies inside this (its rectangle by default).
    virtual Rect DrawBounds() const;
    // Whether it paints every pixel of its rectangle fully opaque (a flat square panel):
    // then nothing under it shows.
    virtual bool OpaqueOverRect() const { return false; }

    // The layout sizes it asks for (-1: none), by axis; text and images have them.
    virtual float PreferredSize(int axis) const;
    virtual float MinSize(int axis) const { return PreferredSize(axis) < 0 ? -1 : 0; }

protected:
    static Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
};

// A flat coloured rectangle, with optional rounded corners.
class Panel : public Graphic {
public:
    float cornerRadius = 0;
    void Draw(DrawContext& context) override;
    bool OpaqueOverRect() const override { return cornerRadius <= 0 && color.a >= 1; }
};

}  // namespace engine::ui
