#pragma once
// The base of the controls a player presses: buttons, toggles, sliders, input fields. It
// knows whether it is interactable (its own flag and every canvas group above), whether a
// touch is holding it down, and shows its state on its target image: a sprite per state
// (normal, pressed, disabled) where given, else a tint per state.
//
// A control that is not interactable still takes the touches that land on it (they stop
// there), but does nothing with them.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

class Image;

enum class SelectionState : std::uint8_t { Normal, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
public:
    Handle<Image> targetImage;
    SpriteRef normalSprite;
    SpriteRef pressedSprite;
    SpriteRef disabledSprite;
    // The target image's own colour, which the tints multiply (taken from it at Awake).
    std::optional<Color> imageColor;
    Color normalTint{1, 1, 1, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and the canvas groups above.
    bool IsInteractable() const;
    SelectionState state() const;
    bool pressed() const { return pressed_; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    // A press, release or click reaching an interactable control.
    virtual void OnPress(const PointerEvent&) {}
    virtual void OnRelease(const PointerEvent&) {}
    virtual void OnClicked(const PointerEvent&) {}
    // Shows the state on the target image (a control may show it on more).
    virtual void ApplyState();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine::ui
