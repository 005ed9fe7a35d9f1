/*
 * Turns a pointer position on the track into a value, and the value into the anchors of the fill
 * and the handle. Pointer events lead through SetFromPointer to SetValue, which clamps, redraws
 * and then notifies. The base class handles the pressed look after the value is set, so its press
 * hook already sees the new value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetValue(float value, bool notify) {
    const float clamped =
        std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    // The visuals are updated before listeners hear of the change. An unchanged value returns
    // earlier and raises nothing.
    UpdateVisuals();
    if (notify) {
        onValueChanged.Raise(value_);
    }
}

float Slider::normalizedValue() const {
    // Works backwards too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. An empty range
    // gives 0 instead of dividing by zero.
    return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

bool Slider::HandlesPointer(PointerEventKind kind) const {
    return Selectable::HandlesPointer(kind) || kind == PointerEventKind::BeginDrag ||
           kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void Slider::OnPointer(const PointerEvent& event) {
    if (!IsInteractable()) {
        return;
    }
    switch (event.kind) {
        case PointerEventKind::Down:
            SetFromPointer(event.position);
            break;
        case PointerEventKind::BeginDrag:
            dragging_ = true;
            SetFromPointer(event.position);
            break;
        case PointerEventKind::Drag:
            SetFromPointer(event.position);
            break;
        case PointerEventKind::EndDrag:
            dragging_ = false;
            break;
        default:
            break;
    }
    Selectable::OnPointer(event);
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    RectTransform* track = trackRect.Get();
    if (track == nullptr) {
        track = gameObject().GetComponent<RectTransform>();
    }
    const Rect& r = track->screenRect();
    // A track without width gives no fraction to work with, so the value stays.
    if (r.w <= 0) {
        return;
    }
    // A touch at x 150 on a track from 100 to 300 gives 0.25; past either end it holds at that
    // end.
    const float t = std::clamp((screenPoint.x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
        // With no size delta the fill's width is exactly the anchors' span, the share t of its
        // parent.
        fill->sizeDelta.x = 0;
        fill->anchoredPosition.x = 0;
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors meet at t, so the handle moves along while keeping its own width.
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
        handle->anchoredPosition.x = 0;
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated here because SetValue redraws only when the value changes, which would miss a
    // changed range.
    UpdateVisuals();
}

}  // namespace engine::ui
