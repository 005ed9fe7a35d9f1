/*
 * Turns one touch, or held keys when no touch holds the knob, into a pair of axes and a knob
 * offset, and draws both circles. A press records the touch's id and places the knob; from then on
 * Update finds that touch in the input queue each frame and hands its position to Follow, which
 * sets offset and axes together. Draw only reads the offset.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// The knob's radius, as a fraction of the base's.
constexpr float KNOB_SIZE = 0.42f;

bool AnyHeld(const InputQueue& input, const char* a, const char* b) {
    return input.KeyHeld(a) || input.KeyHeld(b);
}

}  // namespace

bool Joystick::HandlesPointer(PointerEventKind kind) const {
    // Down is enough: Update reads movement and release from the queue by touch id.
    return kind == PointerEventKind::Down;
}

void Joystick::OnPointer(const PointerEvent& event) {
    // While a touch holds the knob, a second press cannot steal it.
    if (event.kind == PointerEventKind::Down && touchId_ < 0) {
        touchId_ = event.touchId;
        Follow(event.position);
    }
}

bool Joystick::HitTest(Vec2 screenPoint) const {
    const Vec2 d = screenPoint - centre();
    // Round, so a press in a corner of the rectangle misses.
    return std::hypot(d.x, d.y) <= radius();
}

Vec2 Joystick::centre() const {
    const Rect& r = rect().screenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

float Joystick::radius() const {
    const Rect& r = rect().screenRect();
    return std::min(r.w, r.h) * 0.5f;
}

// With radius 100 and handleRange 0.6 the range is 60: a touch 120 right of centre gives knob (60,
// 0) and axes (1, 0); one 30 above gives axes (0, 0.5).
void Joystick::Follow(Vec2 screenPoint) {
    // At least one pixel, so the divisions below never divide by zero.
    const float range = std::max(radius() * handleRange, 1.0f);
    Vec2 d = screenPoint - centre();
    const float length = std::hypot(d.x, d.y);
    if (length > range) {
        d = d * (range / length);
    }
    knob_ = d;
    const Vec2 unit = d / range;
    if (std::hypot(unit.x, unit.y) < deadZone) {
        axes_ = {};
    } else {
        axes_ = {unit.x, -unit.y};
    }
}

void Joystick::Update() {
    const UiSystem* ui = UiSystem::Current();
    if (ui == nullptr) {
        return;
    }
    const InputQueue& input = ui->input();
    if (touchId_ >= 0) {
        const Touch* touch = input.FindTouch(touchId_);
        // A touch gone from the queue counts as lifted; the keys may then steer in this same
        // frame.
        if (touch == nullptr || touch->phase == TouchPhase::Ended) {
            touchId_ = -1;
            axes_ = {};
            knob_ = {};
        } else {
            Follow(touch->position);
            return;
        }
    }
    if (!keyboardSteering) {
        return;
    }
    const float x =
        (AnyHeld(input, "right", "d") ? 1.0f : 0.0f) - (AnyHeld(input, "left", "a") ? 1.0f : 0.0f);
    const float y =
        (AnyHeld(input, "up", "w") ? 1.0f : 0.0f) - (AnyHeld(input, "down", "s") ? 1.0f : 0.0f);
    // Right and up together give (1, 1), scaled to about (0.71, 0.71); opposite keys cancel to
    // zero.
    const float length = std::hypot(x, y);
    axes_ = length > 0 ? Vec2{x / length, y / length} : Vec2{};
    knob_ = Vec2{axes_.x, -axes_.y} * (radius() * handleRange);
}

void Joystick::OnDisable() {
    touchId_ = -1;
    axes_ = {};
    knob_ = {};
}

Rect Joystick::DrawBounds() const {
    const Vec2 c = centre();
    // By default 0.6 + 0.42 = 1.02, so the knob reaches slightly past the base.
    const float reach = radius() * std::max(1.0f, std::max(handleRange, 0.0f) + KNOB_SIZE);
    return {c.x - reach, c.y - reach, reach * 2, reach * 2};
}

void Joystick::Draw(DrawContext& context) {
    const Vec2 c = centre();
    const float r = radius();
    context.list.Add(DrawImage{
        {c.x - r, c.y - r, r * 2, r * 2}, {"ui", "circle"}, WithAlpha(color, context.alpha)});
    const float k = r * KNOB_SIZE;
    const Vec2 at = c + knob_;
    context.list.Add(DrawImage{
        {at.x - k, at.y - k, k * 2, k * 2}, {"ui", "circle"}, WithAlpha(knobColor, context.alpha)});
}

}  // namespace engine::ui
