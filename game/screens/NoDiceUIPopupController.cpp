/*
 * Resolves the countdown label once at start, then polls the game manager each frame, doing
 * nothing while the manager or label is missing or the countdown is off.
 */
#include "game/screens/NoDiceUIPopupController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "game/core/GameManager.h"

void NoDiceUIPopupController::Start() {
    if (!diceCDText) {
        if (auto* popup = gameObject().GetComponent<engine::views::Popup>()) {
            diceCDText = popup->Label(2);
        }
    }
}

void NoDiceUIPopupController::Update() {
    const GameManager* gm = GameManager::instance.Get();
    engine::ui::Text* label = diceCDText.Get();
    if (gm == nullptr || label == nullptr || !gm->isDiceCDEnabled) {
        return;
    }
    const std::string text = gm->CalcFormattedDiceCD();
    // Frames that format to the same text leave the label untouched.
    if (label->text() != text) {
        label->SetText(text);
    }
}
