/*
 * Keeps a shared stack of open popups and moves one dark background so that it lies just behind
 * the topmost. Changes to the display are mostly put in a queue that Processing empties in order,
 * while AddPopupToStack enters the popup in the stack at once. Handles to destroyed popups are
 * removed whenever the stack is counted or its top is asked for.
 */
#include "game/minigames/framework/BackgroundPopup.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/minigames/framework/CoroutineHandler.h"

namespace framework {

void BackgroundPopup::Awake() {
    popupDics.clear();
    for (const auto& popup : popupRefs) {
        if (PopupUIComponent* p = popup.Get()) {
            // The first popup listed for a type is kept; emplace ignores later ones of the same
            // type.
            popupDics.emplace(p->popupType, popup);
        }
    }
    popups.clear();
    actions.clear();
    isProcessing = false;
    HideOnBackground = true;
    me = gameObject();
    const engine::Transform* parent = transform().parent();
    const std::size_t siblings = parent != nullptr ? parent->childCount() : 1;
    // The last place but one, leaving the last for the top popup: with five children the
    // background goes to index 3 and the popup to 4. Counted once here, so children added later do
    // not shift it.
    lastSiblingIndex = siblings >= 2 ? siblings - 2 : 0;
    RestoreValueAlpha();
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        tap_ = engine::ScopedSubscription<>(button->onClick, [this] { OnBackgroundTap(); });
    }
    gameObject().SetActive(false);
}

void BackgroundPopup::OnBackgroundTap() {
    if (HideOnBackground && !IsNullPopup()) {
        if (PopupUIComponent* top = Top()) {
            top->TurnoffPopup();
        }
    }
}

PopupUIComponent* BackgroundPopup::Top() {
    std::erase_if(popups, [](const auto& p) { return !p; });
    return popups.empty() ? nullptr : popups.back().Get();
}

std::size_t BackgroundPopup::PopupCounter() {
    std::erase_if(popups, [](const auto& p) { return !p; });
    return popups.size();
}

void BackgroundPopup::OverrideNewValueAlpha(float a) {
    if (engine::GameObject* background = me.Get()) {
        if (auto* image = background->GetComponent<engine::ui::Graphic>()) {
            image->color = {0, 0, 0, a};
        }
    }
}

void BackgroundPopup::SetBackgroundShown(bool shown) {
    if (engine::GameObject* background = me.Get()) {
        background->SetActive(shown);
    }
}

void BackgroundPopup::PlaceBehindTop() {
    if (PopupUIComponent* top = Top()) {
        // The popup moves first; the background then takes the place just below it.
        top->transform().SetAsLastSibling();
    }
    if (engine::GameObject* background = me.Get()) {
        background->transform().SetSiblingIndex(lastSiblingIndex);
    }
}

void BackgroundPopup::AddPopupToStack(PopupUIComponent& popup) {
    // Entered before the queue runs, so the check for an empty stack at the end of Processing does
    // not switch the background off.
    popups.emplace_back(popup);
    engine::Handle<PopupUIComponent> added(popup);
    Enqueue([added] {
        if (PopupUIComponent* p = added.Get()) {
            p->transform().SetAsLastSibling();
        }
        SetBackgroundShown(true);
        if (engine::GameObject* background = me.Get()) {
            background->transform().SetSiblingIndex(lastSiblingIndex);
        }
    });
}

void BackgroundPopup::RemovePopup() {
    Enqueue([] {
        if (PopupUIComponent* top = Top()) {
            // Top has just dropped the dead handles, so this removes exactly the popup it
            // returned. It leaves the stack before it hides, so anything asking meanwhile sees the
            // next one.
            popups.pop_back();
            top->HidePopup();
        }
        if (IsNullPopup()) {
            SetBackgroundShown(false);
            return;
        }
        CoroutineUtils::PlayCoroutine(
            [] {
                // Asked again because the remaining popups may have closed during the delay.
                if (!IsNullPopup()) {
                    PlaceBehindTop();
                }
            },
            FRONT_DELAY_SECONDS);
    });
}

// Takes the top popup off the stack without hiding it, and without going through the queue.
void BackgroundPopup::PopAPopup() {
    if (Top() != nullptr) {
        popups.pop_back();
    }
    if (IsNullPopup()) {
        SetBackgroundShown(false);
    }
}

engine::Routine BackgroundPopup::HideAllPopup() {
    co_await engine::NextFrame();
    // The count is fixed here, but each removal takes whichever popup is on top by then. With
    // three open, they go at about 0, 0.1 and 0.2 seconds.
    const std::size_t open = PopupCounter();
    for (std::size_t i = 0; i < open; ++i) {
        RemovePopup();
        co_await engine::WaitSeconds(HIDE_ALL_GAP_SECONDS);
    }
}

void BackgroundPopup::ShowPopup(PopupType popupType) {
    const auto it = popupDics.find(popupType);
    if (it == popupDics.end()) {
        return;
    }
    engine::Handle<PopupUIComponent> popup = it->second;
    Enqueue([popup] {
        if (PopupUIComponent* p = popup.Get()) {
            p->gameObject().SetActive(true);
        }
    });
}

engine::GameObject* BackgroundPopup::GetPopup(PopupType popupType) const {
    const auto it = popupDics.find(popupType);
    return it != popupDics.end() && it->second ? &it->second->gameObject() : nullptr;
}

void BackgroundPopup::Enqueue(std::function<void()> action) {
    actions.push_back(std::move(action));
    Processing();
}

void BackgroundPopup::Processing() {
    // An action that queues another comes back here and returns at once; the loop already running
    // picks the new one up afterwards, so actions never nest.
    if (isProcessing) {
        return;
    }
    isProcessing = true;
    while (!actions.empty()) {
        // Taken out of the queue before it runs, so the action can add to the queue freely.
        std::function<void()> action = std::move(actions.front());
        actions.pop_front();
        action();
    }
    if (IsNullPopup()) {
        SetBackgroundShown(false);
    }
    isProcessing = false;
}

}  // namespace framework
