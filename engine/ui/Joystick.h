#pragma once
// An on-screen joystick: a round base with a knob that follows the finger. Its two axes run
// from -1 to 1: `horizontal` positive to the right, `vertical` positive upwards (against the
// screen's y), together never longer than 1. A press anywhere on its rectangle takes hold of
// the knob; the knob then follows that touch (any distance, no drag threshold) until it is
// lifted, and both axes go back to 0. The mouse's left button is touch 0, so dragging with
// the mouse works the same. With no touch holding it, held keys steer it: the arrow keys or
// W, A, S and D, diagonals at full length.
//
// The automation driver holds it with its `touch` command: a "began" on the joystick, then
// "moved" to where the knob should be; the touch stays down over `advance` until "ended".
//
// It draws itself (base and knob from the "ui" atlas's "circle"), tinted by `color` and
// `knobColor`. It reads the UI system's input queue; it owns nothing.

#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Joystick : public Graphic, public PointerHandler {
public:
    // How far the knob travels from the centre, as a fraction of the base's radius.
    float handleRange = 0.6f;
    // Offsets shorter than this fraction of the range read as no input.
    float deadZone = 0.05f;
    bool keyboardSteering = true;
    Color knobColor{1, 1, 1, 0.9f};

    float horizontal() const { return axes_.x; }
    float vertical() const { return axes_.y; }
    Vec2 axes() const { return axes_; }
    // Whether a touch holds the knob.
    bool held() const { return touchId_ >= 0; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointer(const PointerEvent& event) override;
    void Draw(DrawContext& context) override;
    // The base, and the knob wherever it travels (it may stand out past the base's edge).
    Rect DrawBounds() const override;
    bool HitTest(Vec2 screenPoint) const override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Follow(Vec2 screenPoint);
    Vec2 centre() const;
    float radius() const;

    int touchId_ = -1;
    Vec2 axes_{};
    Vec2 knob_{};  // the knob's offset from the centre, in screen pixels
};

}  // namespace engine::ui
