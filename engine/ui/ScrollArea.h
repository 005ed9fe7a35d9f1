#pragma once
// A scroll area: its `content` moves inside its own rectangle (the viewport, which should
// carry a Clip) when dragged, and glides on after a release, slowing down (inertia), never
// past its ends. The mouse wheel scrolls it too. Content is expected anchored at the
// viewport's top (vertical) or left (horizontal) edge; 0 offset shows its start.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerEvents.h"

namespace engine::ui {

class RectTransform;

class ScrollArea : public Component, public PointerHandler {
public:
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Share of the speed kept after one second.
    float decelerationRate = 0.135f;
    // Pixels per wheel line.
    float scrollSensitivity = 40;
    Event<Vec2> onValueChanged;

    // How far the content has moved from its start, in layout pixels (>= 0).
    Vec2 offset() const;
    // 0 at the start, 1 at the end, per axis.
    Vec2 normalizedPosition() const;
    void SetOffset(Vec2 offset);
    void ScrollToTop();
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

protected:
    void Update() override;

private:
    Vec2 MaxOffset() const;
    RectTransform& Viewport() const;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 dragMoved_;  // since the last update
};

}  // namespace engine::ui
