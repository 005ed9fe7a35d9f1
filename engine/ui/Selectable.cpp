/*
 * Tracks whether a control is held and paints the resulting state on its target image. Pointer
 * events change the pressed flag and call the hooks for derived controls; state() combines that
 * flag with the control's own switch and the canvas groups above. ApplyState then picks sprite and
 * tint from the state, working from the normal sprite and base colour captured from the image.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::ui {

void Selectable::Awake() {
    if (!targetImage) {
        targetImage = Handle<Image>(gameObject().GetComponent<Image>());
    }
    if (Image* image = targetImage.Get()) {
        // Values set before Awake win over the image's own.
        if (normalSprite.empty()) {
            normalSprite = image->sprite;
        }
        if (!imageColor) {
            imageColor = image->color;
        }
    }
    ApplyState();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops the hold, so enabling the control again does not show it pressed.
    if (!interactable) {
        pressed_ = false;
    }
    ApplyState();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // Starts at the control's own object, so a group there counts too; disabled groups are
    // skipped.
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) {
            return false;
        }
    }
    return true;
}

SelectionState Selectable::state() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

bool Selectable::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
           kind == PointerEventKind::Click;
}

void Selectable::OnPointer(const PointerEvent& event) {
    if (!IsInteractable()) {
        return;
    }
    switch (event.kind) {
        case PointerEventKind::Down:
            // Set before the hook runs, so OnPress already sees the pressed state.
            pressed_ = true;
            OnPress(event);
            break;
        case PointerEventKind::Up:
            pressed_ = false;
            OnRelease(event);
            break;
        case PointerEventKind::Click:
            OnClicked(event);
            break;
        default:
            break;
    }
    ApplyState();
}

void Selectable::OnDisable() {
    pressed_ = false;
}

void Selectable::LateUpdate() {
    // Repeated each frame because a group's interactable flag is a plain field: changing it
    // notifies nobody.
    ApplyState();
}

void Selectable::ApplyState() {
    Image* image = targetImage.Get();
    if (image == nullptr) {
        return;
    }
    if (!imageColor) {
        // A target given after Awake: its colour then is its own.
        imageColor = image->color;
        if (normalSprite.empty()) {
            normalSprite = image->sprite;
        }
    }
    const SelectionState s = state();
    const SpriteRef* sprite = &normalSprite;
    Color tint = normalTint;
    if (s == SelectionState::Pressed) {
        tint = pressedTint;
        // A state's own sprite replaces its tint: with a pressed sprite the normal tint applies,
        // without one the normal sprite is darkened to 0.78.
        if (!pressedSprite.empty()) {
            sprite = &pressedSprite;
            tint = normalTint;
        }
    } else if (s == SelectionState::Disabled) {
        tint = disabledTint;
        if (!disabledSprite.empty()) {
            sprite = &disabledSprite;
            tint = normalTint;
        }
    }
    if (!sprite->empty()) {
        image->sprite = *sprite;
    }
    // Multiplies the stored base, not the image's current colour, which would darken further on
    // each call (0.78, then 0.61). To recolour a control, change imageColor; a colour written to
    // the image is overwritten here.
    const Color base = imageColor.value_or(Color{});
    image->color = {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

}  // namespace engine::ui
