/*
 * Scrolls by moving the content's anchored position, which is the negative of the offset: at
 * offset 300 the content sits at -300. Drags, the wheel and the glide all go through SetOffset,
 * which clamps to the ends and raises the change event. While a drag lasts, OnPointer adds up the
 * movement and Update turns it into a smoothed speed; after the release Update spends that speed
 * as a glide.
 */
#include "engine/ui/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The area's own object must carry a RectTransform, as the result is dereferenced unchecked.
RectTransform& ScrollArea::Viewport() const {
    return *gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollArea::MaxOffset() const {
    const RectTransform* c = content.Get();
    if (c == nullptr) {
        return {};
    }
    const Rect& view = Viewport().layoutRect();
    // Content smaller than the view gives 0, so it cannot scroll. Sizes come from the last layout
    // pass, so content that has just grown is clamped to its old length until then.
    return {std::max(0.0f, c->layoutRect().w - view.w), std::max(0.0f, c->layoutRect().h - view.h)};
}

Vec2 ScrollArea::offset() const {
    const RectTransform* c = content.Get();
    return c != nullptr ? Vec2{-c->anchoredPosition.x, -c->anchoredPosition.y} : Vec2{};
}

Vec2 ScrollArea::normalizedPosition() const {
    const Vec2 max = MaxOffset();
    const Vec2 now = offset();
    return {max.x > 0 ? now.x / max.x : 0, max.y > 0 ? now.y / max.y : 0};
}

void ScrollArea::SetOffset(Vec2 wanted) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const Vec2 max = MaxOffset();
    const Vec2 before = offset();
    // An axis that is switched off keeps its position whatever is asked for.
    const Vec2 clamped{horizontal ? std::clamp(wanted.x, 0.0f, max.x) : before.x,
                       vertical ? std::clamp(wanted.y, 0.0f, max.y) : before.y};
    c->anchoredPosition = {-clamped.x, -clamped.y};
    if (clamped.x != before.x || clamped.y != before.y) {
        onValueChanged.Raise(normalizedPosition());
    }
}

void ScrollArea::ScrollToTop() {
    velocity_ = {};
    SetOffset({0, 0});
}

bool ScrollArea::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::EndDrag || kind == PointerEventKind::Scroll;
}

void ScrollArea::OnPointer(const PointerEvent& event) {
    const Vec2 scale = Viewport().screenScale();
    // Pointer movement is in screen pixels and offsets are in layout units: at scale 2, a drag of
    // 20 moves the content by 10.
    const Vec2 delta{scale.x != 0 ? event.delta.x / scale.x : 0,
                     scale.y != 0 ? event.delta.y / scale.y : 0};
    switch (event.kind) {
        case PointerEventKind::BeginDrag:
            dragging_ = true;
            // Touching down to drag stops a glide still under way.
            velocity_ = {};
            dragMoved_ = {};
            break;
        case PointerEventKind::Drag:
            // Content follows the finger: moving it up shows what is further down.
            SetOffset(offset() - delta);
            dragMoved_ = dragMoved_ + delta;
            break;
        case PointerEventKind::EndDrag:
            dragging_ = false;
            if (!inertia) {
                velocity_ = {};
            }
            break;
        case PointerEventKind::Scroll:
            velocity_ = {};
            SetOffset(offset() - Vec2{event.scroll.x, event.scroll.y} * scrollSensitivity);
            break;
        default:
            break;
    }
}

void ScrollArea::Update() {
    const float dt = static_cast<float>(time().unscaledDeltaTime());
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        // The release speed is a smoothed speed of the last frames of the drag.
        const Vec2 frameVelocity = dragMoved_ / dt;
        // The blend grows with the frame time: a frame of 0.02 s takes a fifth of the new speed,
        // and from 0.1 s on the new speed replaces the old one.
        const float k = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (frameVelocity - velocity_) * k;
        dragMoved_ = {};
        return;
    }
    if (!inertia || (velocity_.x == 0 && velocity_.y == 0)) {
        return;
    }
    // Raising to the power of dt makes the slowdown independent of the frame rate: at 0.135, half
    // a second keeps about 0.37 of the speed, in however many frames.
    const float keep = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * keep;
    const Vec2 before = offset();
    // The velocity points the way the finger moved, so it is subtracted as the drag delta is.
    SetOffset(before - velocity_ * dt);
    const Vec2 after = offset();
    // Stops at an end, and once it is too slow to see.
    if (after.x == before.x) {
        velocity_.x = 0;
    }
    if (after.y == before.y) {
        velocity_.y = 0;
    }
    if (velocity_.Length() < 1.0f) {
        velocity_ = {};
    }
}

}  // namespace engine::ui
