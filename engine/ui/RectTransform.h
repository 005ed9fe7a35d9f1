#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the
// parent rectangle, 0..1, origin top-left, y down), a pivot (a fraction of its own size),
// the anchored position (pivot's offset from the anchor reference point) and the size delta
// (its size minus the anchors' span). Anchors that meet give a fixed size; anchors that
// span stretch with the parent.
//
// The object's Transform carries what animates a UI element: its local position (x, y in
// pixels) is added to the anchored position and its local scale scales the element and its
// children about the pivot. So the tweens of Transforms (move, scale) animate UI too.
//
// Rectangles are computed by the canvas's layout pass each frame (or at once with
// LayoutRebuilder). `layoutRect` is in canvas units before any scale; `screenRect` is in
// logical screen pixels after every scale above it and the canvas's scale factor.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

// How a layout group or fitter drives an axis of a child.
struct AxisMapping {
    float scale = 1;
    float offset = 0;
    float Apply(float v) const { return v * scale + offset; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Helpers for the common set-ups.
    void SetAnchors(Vec2 min, Vec2 max);
    // Stretches over the parent, inset by the given margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // A fixed size at an anchor point, the pivot on the same point.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // As of the last layout pass.
    const Rect& layoutRect() const { return layoutRect_; }
    const Rect& screenRect() const { return screenRect_; }
    // Maps a point of layout space to the screen and back.
    Vec2 LayoutToScreen(Vec2 p) const;
    Vec2 ScreenToLayout(Vec2 p) const;
    Vec2 screenScale() const { return {mapX_.scale, mapY_.scale}; }

    RectTransform* parentRect() const;

    // Layout pass internals, per axis (0 = x, 1 = y): computes this element's span on one
    // axis from its parent's rectangle.
    void ComputeAxis(int axis, float parentMin, float parentSize);
    void ComputeScreen(const AxisMapping& parentX, const AxisMapping& parentY);
    // Sets position and size on one axis as a layout group does: anchors at the parent's
    // top/left edge, `position` from that edge to this element's top/left edge.
    void SetInsetAndSize(int axis, float position, float size);
    // Layout groups and fitters mark what they drive so nothing else fights them.
    bool drivenSize[2] = {false, false};

private:
    Rect layoutRect_;
    Rect screenRect_;
    AxisMapping mapX_;
    AxisMapping mapY_;
};

inline float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// A child object of `parent` with a RectTransform: the start of every UI element.
GameObject& MakeElement(GameObject& parent, std::string name);

}  // namespace engine::ui
