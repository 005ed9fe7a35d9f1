#pragma once
// A horizontal slider: `value` between minValue and maxValue (0..1 by default). A press on
// it sets the value under the touch and a drag follows the touch; each change raises
// `onValueChanged`. `fillRect` grows from the left edge to the value and `handleRect` sits
// at it; both are placed inside `trackRect` (the slider's own rectangle when not set),
// which also maps touch positions to values.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Handle<RectTransform> trackRect;
    float minValue = 0;
    float maxValue = 1;

    float value() const { return value_; }
    // Clamped to the range; raises onValueChanged when it changes and `notify` is set.
    void SetValue(float value, bool notify = true);
    float normalizedValue() const;
    bool dragging() const { return dragging_; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

protected:
    void LateUpdate() override;

private:
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace engine::ui
