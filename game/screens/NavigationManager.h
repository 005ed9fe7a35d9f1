#pragma once
// The board scene's view stack: every screen other than the board itself is a view laid over
// it. NavigationManager switches between the four main screens of the bottom bar (friends,
// store, dashboard, account), pushes further views on top of them (tile journeys, content,
// rewards, token choice), handles the back action (the top bar's back button and the back
// key), sets the top bar's look and blocks its own input while the board is busy. When the
// last view closes the game returns to IDLE on the board.
//
// The first NavigationManager created becomes `instance`. It does not own the views or the
// top bar objects: they are scene objects the scene builder wires into the fields below
// (missing main views are looked up by name on the first frame). State changes go through
// `goToState`, which the board's state machine fills in; until it does, the manager records
// the state on the game manager itself so the rest of the game still sees it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/views/View.h"
#include "game/content/Enumerations.h"
#include "game/screens/ViewNames.h"

namespace engine::ui {
class Text;
}

class NavigationManager : public engine::Component {
public:
    enum class GameScreen : std::int32_t {
        MAIN = 0,
        FRIENDS = 1,
        STORE = 2,
        EXPDASH = 3,
        MYACC = 4,
        OTHER = 5
    };

    static constexpr const char* NAV_VIEW_GROUP = view_names::NAVIGATION;
    static constexpr const char* DUMP_VIEW_GROUP = view_names::DUMP;
    static constexpr const char* FRIENDS_VIEW = view_names::FRIENDS;
    static constexpr const char* STORE_VIEW = view_names::STORE;
    static constexpr const char* DASHBOARD_VIEW = view_names::DASHBOARD;
    static constexpr const char* ACCOUNT_VIEW = view_names::ACCOUNT;
    static constexpr const char* REWARDS_VIEW = view_names::REWARDS;

    static engine::Handle<NavigationManager> instance;

    // Wiring (the scene builder fills these before the object is activated).
    engine::Handle<engine::views::View> view_Friends;
    engine::Handle<engine::views::View> view_Store;
    engine::Handle<engine::views::View> view_DashBoard;
    engine::Handle<engine::views::View> view_Account;
    engine::Handle<engine::GameObject> inputBlocker;
    engine::Handle<engine::GameObject> topBar;
    engine::Handle<engine::GameObject> mainGameUI;
    engine::Handle<engine::ui::Text> headerText;
    engine::Handle<engine::GameObject> storeUI;
    engine::Handle<engine::GameObject> backButton;
    // The board's state machine (GameStateManager::GoToState).
    std::function<void(Enumerations::GameState)> goToState;

    bool isBackEnabled = true;
    GameScreen currScreen = GameScreen::MAIN;

    // Raised after the player's rewards view came (back) to the top, so it reloads from the
    // record.
    engine::Event<> onMyRewardsShown;

    void GoToMainGame() { GoToGameScreen(GameScreen::MAIN); }
    void GoToFriendList() { GoToGameScreen(GameScreen::FRIENDS); }
    void GoToStore() { GoToGameScreen(GameScreen::STORE); }
    void GoToExperienceDashboard() { GoToGameScreen(GameScreen::EXPDASH); }
    void GoToMyAccount() { GoToGameScreen(GameScreen::MYACC); }
    void GoToGameScreen(GameScreen screen);

    void ShowOtherView(engine::views::View& view);
    void OpenMyRewards();
    void GoToPreviousScreen();
    void HandleBackButton();
    void BlockInput(bool toBlock);

    void SetTopBarContentType(Enumerations::NavHeaderType type, std::string_view htext = {});
    void HideTopBar();
    void ShowTopBar();
    // The look last set (NONE before the first frame).
    Enumerations::NavHeaderType topBarType() const { return topBarType_; }

    std::string GetTopStackViewName() const;
    bool IsDashboardOpen() const { return currScreen == GameScreen::EXPDASH; }
    // View names, bottom first.
    std::vector<std::string> StackNames() const;

    static const char* ScreenName(GameScreen screen);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::views::View* ScreenView(GameScreen screen) const;
    GameScreen ScreenOfView(const engine::views::View& view) const;
    void SetNavTypeFromGameScreen(GameScreen screen);
    void EnterState(Enumerations::GameState state);
    void LogStack() const;
    void DropDeadViews();

    std::vector<engine::Handle<engine::views::View>> activeViewStack_;
    Enumerations::NavHeaderType topBarType_ = Enumerations::NavHeaderType::NONE;
};
