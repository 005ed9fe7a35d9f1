/*
 * Keeps the chosen destination in currSelectedBoard and lets the labels and the book button follow
 * it. Toggle events lead to SetSelectedBoard or DeselectBoards, and a click on the button leads to
 * BookRide, which passes the slug to the wired callbacks and closes the screen. ShowRidesUI resets
 * all of this before the object becomes active.
 */
#include "game/play/RidesUIController.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/GameManager.h"
#include "game/play/BoardNames.h"

using engine::ui::Toggle;

void RidesUIController::Awake() {
    CollectToggles();
}

// Called from both Awake and ShowRidesUI, because the screen may be shown before Awake has run.
// collected_ keeps the handlers from being subscribed twice. It stays false while no layout is
// wired, so a later call can try again.
void RidesUIController::CollectToggles() {
    if (collected_ || !togglesLayout) {
        return;
    }
    collected_ = true;
    // Inactive toggles count too: the current board's is switched off while shown.
    for (engine::Transform* child : togglesLayout->transform().children()) {
        auto* toggle = child->gameObject().GetComponent<Toggle>();
        if (toggle == nullptr) {
            continue;
        }
        toggles_.emplace_back(toggle);
        const std::string name = child->gameObject().name();
        toggle->onValueChanged.Subscribe([this, name](bool on) {
            if (on) {
                SetSelectedBoard(name);
            } else {
                DeselectBoards();
            }
        });
    }
    if (engine::ui::Button* book = bookRideButton.Get()) {
        book->onClick.Subscribe([this] { BookRide(); });
    }
}

void RidesUIController::ShowRidesUI() {
    CollectToggles();
    currSelectedBoard.clear();
    // Each string and toggle is reset while the screen is still hidden, so the previous choice
    // does not show when it opens.
    UpdateButtonsAvailable();
    const GameManager* gm = GameManager::instance.Get();
    const std::string board = gm != nullptr && gm->currentPD ? gm->currentPD->cBrd : "";
    if (engine::ui::Text* location = locationText.Get()) {
        location->SetText(play::BoardFullName(board));
    }
    for (const auto& handle : toggles_) {
        if (Toggle* toggle = handle.Get()) {
            toggle->SetIsOn(false, false);
        }
    }
    if (engine::ui::Text* destination = destinationText.Get()) {
        destination->SetText(DEFAULT_DEST_TEXT);
    }
    SetBookable(false);
    gameObject().SetActive(true);
}

void RidesUIController::HideRidesUI() {
    gameObject().SetActive(false);
}

void RidesUIController::UpdateButtonsAvailable() {
    // All toggles come back first; otherwise the one hidden on an earlier visit would stay hidden
    // after the player has moved to another board.
    for (const auto& handle : toggles_) {
        if (Toggle* toggle = handle.Get()) {
            toggle->gameObject().SetActive(true);
        }
    }
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return;
    }
    // The board's index is used directly as a toggle index, so the toggles under togglesLayout
    // must be in the order of PlayerData::BoardIndex. An unknown board hides none.
    const int index = PlayerData::BoardIndex(gm->currentPD->cBrd);
    if (index >= 0 && static_cast<std::size_t>(index) < toggles_.size()) {
        if (Toggle* own = toggles_[static_cast<std::size_t>(index)].Get()) {
            own->gameObject().SetActive(false);
        }
    }
}

void RidesUIController::SetSelectedBoard(const std::string& toggleName) {
    std::string slug = toggleName;
    // rfind from position 0 tests for a prefix: "UIToggle - abc" gives "abc", while a name without
    // the prefix is taken whole as the slug.
    if (slug.rfind(TOGGLE_PREFIX, 0) == 0) {
        slug.erase(0, std::string(TOGGLE_PREFIX).size());
    }
    currSelectedBoard = slug;
    if (engine::ui::Text* destination = destinationText.Get()) {
        destination->SetText("<b>" + play::BoardFullName(slug) + "</b>");
    }
    SetBookable(true);
}

void RidesUIController::DeselectBoards() {
    // When the player switches from one toggle to another, the old one also reports that it went
    // off. If the new one is already on, its selection must stay.
    for (const auto& handle : toggles_) {
        if (const Toggle* toggle = handle.Get(); toggle != nullptr && toggle->isOn()) {
            return;
        }
    }
    currSelectedBoard.clear();
    if (engine::ui::Text* destination = destinationText.Get()) {
        destination->SetText(DEFAULT_DEST_TEXT);
    }
    SetBookable(false);
}

void RidesUIController::BookRide() {
    if (currSelectedBoard.empty()) {
        return;
    }
    // A copy, because the callbacks may reset currSelectedBoard while the name is still in use.
    // Each callback is tested before its call, since calling an empty std::function throws.
    const std::string board = currSelectedBoard;
    if (isForJail) {
        // Leaving jail comes before the ride because PlayerController::SetInJail reports the exit
        // with the record's current board, which the ride may change.
        if (setInJail) {
            setInJail(false);
        }
        if (goToNewBoardUsingRide) {
            goToNewBoardUsingRide(board);
        }
        HideRidesUI();
        if (hideJailView) {
            hideJailView();
        }
        return;
    }
    if (goToNewBoardUsingRide) {
        goToNewBoardUsingRide(board);
    }
    HideRidesUI();
}

// The one place that changes the button, so its sprite and its clickable state stay in step.
void RidesUIController::SetBookable(bool bookable) {
    engine::ui::Button* book = bookRideButton.Get();
    if (book == nullptr) {
        return;
    }
    book->SetInteractable(bookable);
    if (auto* image = book->gameObject().GetComponent<engine::ui::Image>()) {
        image->sprite = bookable ? orig_btn_sprite : alt_btn_sprite;
    }
}
