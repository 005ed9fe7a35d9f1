/*
 * Steps through a set of pages and closes back to the idle state. Markers, the big button, the
 * back key and each new showing all move through GoToPage, which changes the active page, the
 * buttons and currentPage together. Awake does the wiring and counts the pages, so the handles and
 * the page list have to be filled before it runs.
 */
#include "game/screens/TutorialController.h"

#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/views/View.h"
#include "game/core/GameManager.h"

using Enumerations::GameState;

// The view starts hidden, so the wiring happens when it first wakes (its first showing),
// before the show's own events run.
void TutorialController::Awake() {
    // Replaces the default of 2. BigButtonOnClick relies on this count while GoToPage measures the
    // list itself, so the list must keep its size from here on.
    totalPages = static_cast<std::int32_t>(pages.size());
    if (engine::ui::Button* b = btn_big.Get()) {
        b->onClick.Subscribe([this] { BigButtonOnClick(); });
    }
    if (engine::ui::Button* b = btn_close.Get()) {
        b->onClick.Subscribe([this] { CloseTutorial(); });
    }
    const engine::Handle<engine::ui::Button>* markers[] = {&btn_1, &btn_2, &btn_3};
    for (std::int32_t i = 0; i < 3; ++i) {
        if (engine::ui::Button* b = markers[i]->Get()) {
            // The index is captured by value, giving each marker its own page: btn_1 opens page 0
            // and btn_3 page 2.
            b->onClick.Subscribe([this, i] { GoToPage(i); });
        }
    }
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        showToken_ = view->onShowStart.SubscribeScoped([this] { GoToFirstPage(); });
    }
    // Puts pages and buttons in step even if the object has no view to announce a showing.
    GoToPage(0);
}

void TutorialController::Update() {
    const auto* view = gameObject().GetComponent<engine::views::View>();
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    // The key press is consumed last, after the visibility test, so a hidden tutorial leaves the
    // back key to others.
    if (view == nullptr || !view->visible() || ui == nullptr ||
        !ui->input().ConsumeKeyPress(engine::InputQueue::BACK_KEY)) {
        return;
    }
    if (currentPage > 0) {
        GoToPrevPage();
    } else {
        CloseTutorial();
    }
}

void TutorialController::OnDestroy() {
    // The subscription's lambda holds this component's pointer, so it must not outlive the
    // component.
    showToken_.Reset();
}

void TutorialController::GoToPage(std::int32_t pageNo) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (engine::GameObject* page = pages[i].Get()) {
            page->SetActive(static_cast<std::int32_t>(i) == pageNo);
        }
    }
    auto tappable = [](const engine::Handle<engine::ui::Button>& b, bool on) {
        if (engine::ui::Button* button = b.Get()) {
            button->SetInteractable(on);
        }
    };
    const auto count = static_cast<std::int32_t>(pages.size());
    // The last page is tested first. With two pages, page 1 is also the last and so gets "Let's
    // play", which agrees with BigButtonOnClick closing there. The marker of the open page is the
    // one that cannot be tapped.
    if (pageNo == count - 1) {
        tappable(btn_1, true);
        tappable(btn_2, true);
        tappable(btn_3, false);
        SetBigButton(spr_done, "Let's play");
    } else if (pageNo == 0) {
        tappable(btn_1, false);
        tappable(btn_2, true);
        tappable(btn_3, true);
        SetBigButton(spr_next, "Next");
    } else if (pageNo == 1) {
        tappable(btn_1, true);
        tappable(btn_2, false);
        tappable(btn_3, true);
        SetBigButton(spr_next, "Next");
    }
    currentPage = pageNo;
}

void TutorialController::BigButtonOnClick() {
    // With three pages, a tap on page 0 or 1 moves on and a tap on page 2 closes.
    if (currentPage < totalPages - 1) {
        GoToNextPage();
    } else if (currentPage == totalPages - 1) {
        CloseTutorial();
    }
}

// The game leaves the tutorial state even if there is no view to hide.
void TutorialController::CloseTutorial() {
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        view->Hide(false);
    }
    if (goToState) {
        goToState(GameState::IDLE);
    } else if (GameManager* gm = GameManager::instance.Get()) {
        gm->currentState = GameState::IDLE;
    }
}

void TutorialController::SetBigButton(const engine::SpriteRef& sprite, const char* label) {
    engine::ui::Button* b = btn_big.Get();
    if (b == nullptr) {
        return;
    }
    if (auto* image = b->gameObject().GetComponent<engine::ui::Image>()) {
        image->sprite = sprite;
    }
    // The caption is found by the child's name, so renaming that object would leave the old words
    // on the button while the sprite still changes.
    if (engine::Transform* child = b->transform().Find("Label")) {
        if (auto* text = child->gameObject().GetComponent<engine::ui::Text>()) {
            text->SetText(label);
        }
    }
}
