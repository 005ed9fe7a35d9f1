#pragma once
// The board's heads-up display: the rolls, rides and money balances, the roll-dice button,
// the countdown tab for the next free roll, the tutorial button and the small buttons beside
// each balance. It keeps the balances current through the game manager's events, starts a
// turn from the roll-dice button, opens the tutorial and shows or hides the roll-dice button
// for the state machine. Money won counts up on the display rather than jumping.
//
// It does not own what it is wired to. Taking a turn is the player controller's
// (`rollDiceAndTakeTurn`) and changing the state the state machine's (`goToState`); the
// scene fills both in. Until a state machine is wired the HUD records the state on the game
// manager itself.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"
#include "engine/views/View.h"
#include "game/content/Enumerations.h"
#include "game/tile_events/PopupNames.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace engine::views {
class PopupManager;
}
class PlayerInventory;
class RidesUIController;

class MainBoardUIController : public engine::Component {
public:
    static constexpr const char* NO_DICE_POPUP = popup_names::NO_MORE_DICE;

    engine::Handle<engine::GameObject> inputBlocker;
    engine::Handle<engine::ui::Text> rollsBalDisplay;
    engine::Handle<engine::ui::Text> ridesBalDisplay;
    engine::Handle<engine::ui::Text> moneyBalanceDisplay;
    engine::Handle<engine::ui::Button> tutorialButton;
    engine::Handle<engine::views::View> tutorialView;
    engine::Handle<engine::ui::Button> notifBtn;
    engine::Handle<engine::ui::Button> btn_addMoney;
    engine::Handle<engine::ui::Button> btn_addRides;
    engine::Handle<engine::ui::Button> btn_addRolls;
    engine::Handle<RidesUIController> zonesRidesUICtrller;
    // [0] inactive look, [1] money look, [2] rides look.
    std::array<engine::SpriteRef, 3> smallButtonSprites;
    engine::Handle<engine::GameObject> diceCDTab;
    // The countdown inside the tab (the game manager keeps its text).
    engine::Handle<engine::ui::Text> nextRollCDTxt;
    // The roll-dice button.
    engine::Handle<engine::ui::Button> diceBtn;
    engine::views::PopupManager* popups = nullptr;

    std::function<void()> rollDiceAndTakeTurn;
    std::function<void(Enumerations::GameState)> goToState;

    void ShowRollDiceButton();
    void HideRollDiceButton();
    void BlockInput(bool toBlock);
    void UpdateView(std::int32_t rollsBal, std::int32_t ridesBal, std::int32_t moneyBal);
    void UpdateView(const PlayerInventory& inv);
    void UpdateView();
    void OpenTutorial();

    void OnRollDiceButtonClicked();
    void OnAddRidesClicked();
    void OnAddRollsClicked();
    void OnAddMoneyClicked();
    void UpdateRollsDisplay(std::int32_t r);
    void UpdateRidesDisplay(std::int32_t r);
    void UpdateMoneyDisplay(std::int32_t m);
    // A gain counts the money display up to `m` over COUNT_SECONDS; anything else shows `m` at
    // once. The balance changes call this; UpdateMoneyDisplay always shows at once.
    void CountMoneyTo(std::int32_t m);
    // The figure the money display shows now, and whether it is still counting.
    std::int32_t shownMoney() const { return shownMoney_; }
    bool countingMoney() const { return countElapsed_ < COUNT_SECONDS; }

    static constexpr double COUNT_SECONDS = 0.6;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetSmallButton(engine::ui::Button* button, const engine::SpriteRef& sprite,
                        bool interactable);

    engine::ScopedSubscription<> gameDataToken_;
    engine::ScopedSubscription<std::int32_t> rollsToken_;
    engine::ScopedSubscription<std::int32_t> ridesToken_;
    engine::ScopedSubscription<std::int32_t> moneyToken_;
    void ShowMoney(std::int32_t m);

    std::int32_t shownMoney_ = 0;
    // The money counter's font size as laid out (taken at the first showing).
    float fullMoneyFontSize_ = 0;
    std::int32_t countFrom_ = 0;
    std::int32_t countTo_ = 0;
    double countElapsed_ = COUNT_SECONDS;
};
