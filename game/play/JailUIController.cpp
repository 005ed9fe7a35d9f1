/*
 * Runs the jail screen: shows the rides left and connects its three buttons to their actions.
 * Awake does the wiring, and the ride count is read again in Start and each time the view starts
 * to show, since it may change while the screen is hidden. Riding and escaping are left to the
 * rideNow and escape callbacks.
 */
#include "game/play/JailUIController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/screens/NavigationManager.h"

void JailUIController::Awake() {
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        showToken_ = view->onShowStart.SubscribeScoped([this] { UpdateRidesRemaining(); });
    }
    if (engine::ui::Button* b = RideNowButton.Get()) {
        b->onClick.Subscribe([this] {
            // Tested at the click, not in Awake, so the callback can be set after the wiring;
            // while unset, the click does nothing.
            if (rideNow) {
                rideNow();
            }
        });
    }
    if (engine::ui::Button* b = GoStoreButton.Get()) {
        b->onClick.Subscribe([this] { GoStore(); });
    }
    if (engine::ui::Button* b = EscapeButton.Get()) {
        b->onClick.Subscribe([this] {
            engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::ESCAPING_FROM_JAIL);
            if (escape) {
                escape();
            }
        });
    }
}

void JailUIController::Start() {
    UpdateRidesRemaining();
}

void JailUIController::OnDestroy() {
    showToken_.Reset();
}

void JailUIController::UpdateRidesRemaining() {
    const GameManager* gm = GameManager::instance.Get();
    // No manager or no player data counts as 0 rides, which also switches the ride button off
    // below.
    const std::int32_t rides =
        gm != nullptr && gm->currentPD ? gm->currentPD->inventory().ridesBalance() : 0;
    if (engine::ui::Text* label = RidesRemanining.Get()) {
        label->SetText("(" + std::to_string(rides) + " x Rides remaining)");
    }
    if (engine::ui::Button* b = RideNowButton.Get()) {
        b->SetInteractable(rides >= 1);
    }
}

void JailUIController::GoStore() {
    if (NavigationManager* nav = NavigationManager::instance.Get()) {
        nav->GoToStore();
    }
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        view->Hide(true);
    }
}
