/*
 * Carries the rolls, rides and money balances from the game manager to labels and small buttons,
 * and turns clicks into calls on the manager, the popups or the wired callbacks. Clicks are
 * subscribed in Start, while the balance events are held only between OnEnable and OnDisable. A
 * full refresh runs through the UpdateView overloads to the three display methods, which set their
 * figures at once. A money event goes to CountMoneyTo instead, which may leave the figure for
 * Update to animate. Both money paths end in ShowMoney, whose stored figure is where the next
 * count starts.
 */
#include "game/play/MainBoardUIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/PopupManager.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "game/play/RidesUIController.h"

using Enumerations::GameState;
using Enumerations::ResourceType;

namespace {

constexpr double SHOW_SECONDS = 0.2;
constexpr double HIDE_SECONDS = 0.3;

// Null without a game manager, and possibly null with one, so callers test the result before
// asking whether the game variables are loaded.
const BackendComms::FrontBackInterface* Backend() {
    const GameManager* gm = GameManager::instance.Get();
    return gm != nullptr ? gm->frntBkInterface() : nullptr;
}

}  // namespace

void MainBoardUIController::Start() {
    if (engine::ui::Button* b = tutorialButton.Get()) {
        b->onClick.Subscribe([this] { OpenTutorial(); });
    }
    if (engine::ui::Button* b = notifBtn.Get()) {
        // Announcements open from their own screen; the HUD's bell only marks them.
        b->onClick.Subscribe([] {});
    }
    if (engine::ui::Button* b = btn_addRides.Get()) {
        b->onClick.Subscribe([this] { OnAddRidesClicked(); });
    }
    if (engine::ui::Button* b = btn_addRolls.Get()) {
        b->onClick.Subscribe([this] { OnAddRollsClicked(); });
    }
    if (engine::ui::Button* b = btn_addMoney.Get()) {
        b->onClick.Subscribe([this] { OnAddMoneyClicked(); });
    }
    if (engine::ui::Button* b = diceBtn.Get()) {
        b->onClick.Subscribe([this] { OnRollDiceButtonClicked(); });
    }
    // Subscribing comes before the first refresh: UpdateView does nothing while the data is not
    // ready, and the event then fills the display later.
    gameDataToken_ = GameManager::onGameDataLoaded.SubscribeScoped([this] { UpdateView(); });
    UpdateView();
}

void MainBoardUIController::OnDestroy() {
    gameDataToken_.Reset();
}

void MainBoardUIController::OnEnable() {
    rollsToken_ = GameManager::onRollsChanged.SubscribeScoped(
        [this](std::int32_t r) { UpdateRollsDisplay(r); });
    ridesToken_ = GameManager::onRidesChanged.SubscribeScoped(
        [this](std::int32_t r) { UpdateRidesDisplay(r); });
    moneyToken_ =
        GameManager::onMoneyChanged.SubscribeScoped([this](std::int32_t m) { CountMoneyTo(m); });
}

void MainBoardUIController::OnDisable() {
    rollsToken_.Reset();
    ridesToken_.Reset();
    moneyToken_.Reset();
}

void MainBoardUIController::Update() {
    // The elapsed time is capped at COUNT_SECONDS, so the last step lands exactly on countTo_ and
    // countingMoney() turns false. Counting from 100 to 200, 0.3 s of 0.6 s gives an eased 0.875,
    // hence 187.5, shown as 188.
    if (countingMoney()) {
        countElapsed_ = std::min(COUNT_SECONDS, countElapsed_ + time().deltaTime());
        const double t = engine::EaseValue(engine::Ease::OutCubic,
                                           static_cast<float>(countElapsed_ / COUNT_SECONDS));
        ShowMoney(static_cast<std::int32_t>(
            std::lround(countFrom_ + (static_cast<double>(countTo_) - countFrom_) * t)));
    }
    const GameManager* gm = GameManager::instance.Get();
    engine::ui::Text* countdown = nextRollCDTxt.Get();
    // The text is compared first so that the label is set only when the countdown has changed, not
    // in each frame.
    if (gm != nullptr && countdown != nullptr && countdown->text() != gm->nextRollCDText()) {
        countdown->SetText(gm->nextRollCDText());
    }
}

void MainBoardUIController::OnRollDiceButtonClicked() {
    const GameManager* gm = GameManager::instance.Get();
    if (gm != nullptr && gm->CheckResources(ResourceType::ROLL, 1)) {
        if (rollDiceAndTakeTurn) {
            rollDiceAndTakeTurn();
        }
        // With a roll in hand the click ends here even if no turn callback is wired. The popup is
        // for a failed check, and a missing game manager counts as one.
        return;
    }
    if (popups != nullptr) {
        popups->Show(NO_DICE_POPUP);
    }
}

void MainBoardUIController::UpdateRollsDisplay(std::int32_t r) {
    if (engine::ui::Text* label = rollsBalDisplay.Get()) {
        label->SetText(std::to_string(r));
    }
    const auto* backend = Backend();
    if (backend != nullptr && backend->IsGameVarsLoaded()) {
        if (engine::GameObject* tab = diceCDTab.Get()) {
            // The countdown tab shows only below the cap: with a cap of 10, 9 rolls show it and 10
            // hide it. Until the game variables are loaded the tab stays as it was.
            tab->SetActive(r < backend->gameVars().diceCap);
        }
    }
    if (engine::ui::Button* b = btn_addRolls.Get()) {
        b->SetInteractable(false);
    }
}

void MainBoardUIController::UpdateRidesDisplay(std::int32_t r) {
    if (engine::ui::Text* label = ridesBalDisplay.Get()) {
        label->SetText(std::to_string(r));
    }
    // Any rides give the rides look and a working button; zero gives the inactive look and a
    // button that cannot be pressed.
    SetSmallButton(btn_addRides.Get(), smallButtonSprites[r != 0 ? 2 : 0], r != 0);
}

void MainBoardUIController::UpdateMoneyDisplay(std::int32_t m) {
    // Ends a running count first; otherwise the next Update would write the old count's figure
    // over this one.
    countElapsed_ = COUNT_SECONDS;
    ShowMoney(m);
    SetSmallButton(btn_addMoney.Get(), smallButtonSprites[m != 0 ? 1 : 0], false);
}

void MainBoardUIController::CountMoneyTo(std::int32_t m) {
    // The comparison is with the figure on screen, not the last balance. If 150 is showing on the
    // way to 200 and 300 arrives, the count restarts from 150; if 180 arrives it still counts up,
    // and 120 is shown at once.
    if (m <= shownMoney_) {
        UpdateMoneyDisplay(m);
        return;
    }
    countFrom_ = shownMoney_;
    countTo_ = m;
    countElapsed_ = 0;
    SetSmallButton(btn_addMoney.Get(), smallButtonSprites[1], false);
}

void MainBoardUIController::ShowMoney(std::int32_t m) {
    // Recorded even without a label, so later counts start from the right figure.
    shownMoney_ = m;
    if (engine::ui::Text* label = moneyBalanceDisplay.Get()) {
        // The counter holds five digits at its full size; a longer balance is set smaller
        // rather than cut to "1050...".
        const std::string digits = std::to_string(m);
        // The laid-out size is read once, because the label's own size is overwritten below;
        // reading it again would shrink an already shrunken size.
        if (fullMoneyFontSize_ <= 0) {
            fullMoneyFontSize_ = label->settings.fontSize;
        }
        // Up to five characters keep the full size. Six give 5/6, so a size of 48 becomes 40.
        // Working from the stored full size lets a shorter balance grow back.
        const float fit =
            std::min(1.0f, 5.0f / static_cast<float>(std::max<std::size_t>(digits.size(), 1)));
        label->settings.fontSize = fullMoneyFontSize_ * fit;
        label->SetText(digits);
    }
}

void MainBoardUIController::SetSmallButton(engine::ui::Button* button,
                                           const engine::SpriteRef& sprite, bool interactable) {
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(interactable);
    if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) {
        image->sprite = sprite;
    }
}

void MainBoardUIController::UpdateView(std::int32_t rollsBal, std::int32_t ridesBal,
                                       std::int32_t moneyBal) {
    UpdateRollsDisplay(rollsBal);
    UpdateRidesDisplay(ridesBal);
    // Sets money without counting, so a full refresh jumps straight to the balance.
    UpdateMoneyDisplay(moneyBal);
}

void MainBoardUIController::UpdateView(const PlayerInventory& inv) {
    UpdateView(inv.rollsBalance(), inv.ridesBalance(), inv.moneyBalance());
}

void MainBoardUIController::UpdateView() {
    const GameManager* gm = GameManager::instance.Get();
    const auto* backend = Backend();
    // Needs the player's data as well as loaded game variables; until both exist the display keeps
    // what it shows.
    if (gm != nullptr && gm->currentPD && backend != nullptr && backend->IsGameVarsLoaded()) {
        UpdateView(gm->currentPD->inventory());
    }
}

void MainBoardUIController::OnAddRidesClicked() {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return;
    }
    if (gm->currentPD->inventory().ridesBalance() != 0) {
        if (RidesUIController* rides = zonesRidesUICtrller.Get()) {
            rides->ShowRidesUI();
        }
    } else {
        gm->AddRide();
    }
}

void MainBoardUIController::OnAddRollsClicked() {
    if (GameManager* gm = GameManager::instance.Get()) {
        gm->AddCheatDice();
    }
}

void MainBoardUIController::OnAddMoneyClicked() {
    // The money button only shows the balance's look; money comes from the board.
}

void MainBoardUIController::OpenTutorial() {
    GameManager* gm = GameManager::instance.Get();
    // The tutorial opens only from the idle state, so a click during a turn changes neither the
    // view nor the state.
    if (gm == nullptr || gm->currentState != GameState::IDLE) {
        return;
    }
    if (engine::views::View* view = tutorialView.Get()) {
        view->Show(true);
    }
    if (goToState) {
        goToState(GameState::TUTORIAL);
    } else {
        gm->currentState = GameState::TUTORIAL;
    }
}

void MainBoardUIController::ShowRollDiceButton() {
    engine::ui::Button* button = diceBtn.Get();
    if (button == nullptr) {
        return;
    }
    engine::Transform& t = button->transform();
    // A hide still in progress must be stopped first: it scales the same transform towards zero,
    // and its completion would deactivate the button being shown.
    engine::KillTweens(t);
    button->gameObject().SetActive(true);
    engine::Scale(t, engine::Vec3{1, 1, 1}, SHOW_SECONDS)->SetEase(engine::Ease::OutBack);
}

void MainBoardUIController::HideRollDiceButton() {
    engine::ui::Button* button = diceBtn.Get();
    if (button == nullptr) {
        return;
    }
    engine::Transform& t = button->transform();
    engine::KillTweens(t);
    engine::GameObject* object = &button->gameObject();
    // The button is deactivated only when the shrink completes, so the animation stays visible. A
    // show that starts earlier kills this tween.
    engine::Scale(t, engine::Vec3{0, 0, 0}, HIDE_SECONDS)
        ->SetEase(engine::Ease::InBack)
        .OnComplete([object] { object->SetActive(false); });
}

// Calls are not counted: one false lifts the block, however many times it was set.
void MainBoardUIController::BlockInput(bool toBlock) {
    if (engine::GameObject* blocker = inputBlocker.Get()) {
        blocker->SetActive(toBlock);
    }
}
