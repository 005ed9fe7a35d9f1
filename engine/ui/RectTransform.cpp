/*
 * Works out where a UI element lies, from anchors, pivot and size delta to a rectangle on screen.
 * ComputeAxis fills one axis of the layout rectangle from the parent's span, so a parent has to be
 * computed before its children. ComputeScreen needs both axes done and stores the mappings that
 * LayoutToScreen and ScreenToLayout use. The setters change only the inputs; the rectangles keep
 * their old values until computed again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

GameObject& MakeElement(GameObject& parent, std::string name) {
    GameObject& object = parent.CreateChild(std::move(name));
    object.AddComponent<RectTransform>();
    return object;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 200 wide, the width is 200 - 40 = 160 and the pivot
    // sits at 100 - 10 = 90, so the element spans 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) / 2.0f, (top - bottom) / 2.0f};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::ComputeAxis(int axis, float parentMin, float parentSize) {
    const float aMin = parentMin + AxisOf(anchorMin, axis) * parentSize;
    const float aMax = parentMin + AxisOf(anchorMax, axis) * parentSize;
    const float size = (aMax - aMin) + AxisOf(sizeDelta, axis);
    const float p = AxisOf(pivot, axis);
    const Vec3 offset = transform().localPosition();
    const float reference = aMin + (aMax - aMin) * p;
    const float pivotPos =
        reference + AxisOf(anchoredPosition, axis) + (axis == 0 ? offset.x : offset.y);
    const float start = pivotPos - size * p;
    if (axis == 0) {
        layoutRect_.x = start;
        layoutRect_.w = size;
    } else {
        layoutRect_.y = start;
        layoutRect_.h = size;
    }
}

void RectTransform::ComputeScreen(const AxisMapping& parentX, const AxisMapping& parentY) {
    // Local scale acts about the pivot, in layout space, then the parent's mapping applies.
    const Vec3 s = transform().localScale();
    const float px = layoutRect_.x + layoutRect_.w * pivot.x;
    const float py = layoutRect_.y + layoutRect_.h * pivot.y;
    mapX_.scale = parentX.scale * s.x;
    // Keeps the pivot fixed under scaling: with px 50 and scale 2 the local offset is -50, and 50
    // maps to 100 - 50 = 50.
    mapX_.offset = parentX.scale * (px - px * s.x) + parentX.offset;
    mapY_.scale = parentY.scale * s.y;
    mapY_.offset = parentY.scale * (py - py * s.y) + parentY.offset;
    const float x0 = mapX_.Apply(layoutRect_.x);
    const float x1 = mapX_.Apply(layoutRect_.x + layoutRect_.w);
    const float y0 = mapY_.Apply(layoutRect_.y);
    const float y1 = mapY_.Apply(layoutRect_.y + layoutRect_.h);
    // A negative scale swaps the mapped ends, so the smaller one becomes the origin and the size
    // stays positive.
    screenRect_ = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vec2 RectTransform::LayoutToScreen(Vec2 p) const {
    return {mapX_.Apply(p.x), mapY_.Apply(p.y)};
}

Vec2 RectTransform::ScreenToLayout(Vec2 p) const {
    // An axis scaled to zero has no inverse; dividing by 1 keeps the result finite.
    const float sx = mapX_.scale != 0 ? mapX_.scale : 1;
    const float sy = mapY_.scale != 0 ? mapY_.scale : 1;
    return {(p.x - mapX_.offset) / sx, (p.y - mapY_.offset) / sy};
}

void RectTransform::SetInsetAndSize(int axis, float position, float size) {
    SetAxis(anchorMin, axis, 0);
    SetAxis(anchorMax, axis, 0);
    SetAxis(sizeDelta, axis, size);
    // Cancels the pivot term of ComputeAxis: position 10, size 100 and pivot 0.5 give 60, and 60 -
    // 50 starts at 10 again.
    SetAxis(anchoredPosition, axis, position + size * AxisOf(pivot, axis));
}

}  // namespace engine::ui
