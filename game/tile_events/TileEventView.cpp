/*
 * Switches a tile screen between holding the player and letting them go on. The base class keeps
 * the flag and the optional prompt in step; the popup class runs the base step first, then sets
 * the popup's two hide switches to match. The popup handle is looked up whenever it is empty, so
 * enabling or disabling also works before Awake or Start has run.
 */
#include "game/tile_events/TileEventView.h"

#include "engine/views/Popup.h"

void TileEventView::EnableContinue() {
    canContinue = true;
    if (engine::GameObject* prompt = continuePrompt.Get()) {
        prompt->SetActive(true);
    }
}

void TileEventView::DisableContinue() {
    canContinue = false;
    if (engine::GameObject* prompt = continuePrompt.Get()) {
        prompt->SetActive(false);
    }
}

void TileEventPopup::Awake() {
    FindPopup();
}

void TileEventPopup::Start() {
    FindPopup();
}

void TileEventPopup::FindPopup() {
    // A popup assigned beforehand is kept; only an empty handle is filled from this object.
    if (!popup) {
        popup = gameObject().GetComponent<engine::views::Popup>();
    }
}

void TileEventPopup::EnableContinue() {
    TileEventView::EnableContinue();
    FindPopup();
    // With requireInputContinue off, the popup's own tap and back-key settings stay untouched here
    // and in DisableContinue.
    if (engine::views::Popup* p = popup.Get(); p != nullptr && requireInputContinue) {
        p->hideOnTapAnywhere = true;
        p->hideOnBackKey = true;
    }
}

void TileEventPopup::DisableContinue() {
    TileEventView::DisableContinue();
    FindPopup();
    if (engine::views::Popup* p = popup.Get(); p != nullptr && requireInputContinue) {
        p->hideOnTapAnywhere = false;
        p->hideOnBackKey = false;
    }
}
