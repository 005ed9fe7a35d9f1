/*
 * Raises onClick for pointer clicks and scripted presses, and looks up a label when none was set.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void Button::Awake() {
    Selectable::Awake();
    if (!label) {
        label = Handle<Text>(gameObject().GetComponentInChildren<Text>(true));
    }
}

void Button::Press() {
    // A scripted press skips the pointer path, so the state is checked here.
    if (IsInteractable() && isActiveAndEnabled()) {
        onClick.Raise();
    }
}

void Button::OnClicked(const PointerEvent&) {
    onClick.Raise();
}

}  // namespace engine::ui
