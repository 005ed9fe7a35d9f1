/*
 * Keeps a stack of the views laid over the board and switches between them. A main screen goes
 * onto a cleared stack through GoToGameScreen, while ShowOtherView pushes a further view above
 * what is open. Going back pops the top view and derives the current screen from the name of the
 * view now uncovered. currScreen, the stack and the top bar's look are shared state that these
 * paths update together. Handles do not keep views alive, so code that changes the stack first
 * drops entries whose view is gone.
 */
#include "game/screens/NavigationManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/views/ViewDirectory.h"
#include "game/core/GameManager.h"

using engine::views::View;
using Enumerations::GameState;
using Enumerations::NavHeaderType;

engine::Handle<NavigationManager> NavigationManager::instance;

namespace {

// An empty handle is skipped, so the top bar pieces and the input blocker may be left unwired.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

const char* NavigationManager::ScreenName(GameScreen screen) {
    switch (screen) {
        case GameScreen::MAIN:
            return "MAIN";
        case GameScreen::FRIENDS:
            return "FRIENDS";
        case GameScreen::STORE:
            return "STORE";
        case GameScreen::EXPDASH:
            return "EXPDASH";
        case GameScreen::MYACC:
            return "MYACC";
        case GameScreen::OTHER:
            return "OTHER";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "OTHER";
}

void NavigationManager::Awake() {
    // The first instance wins: a later one destroys its own object and leaves `instance` alone.
    if (instance) {
        gameObject().Destroy();
        return;
    }
    instance = this;
}

void NavigationManager::Start() {
    // A duplicate that still reaches Start must not look up views or touch the top bar, which the
    // registered instance controls.
    if (instance.Get() != this) {
        return;
    }
    activeViewStack_.clear();
    struct Wanted {
        engine::Handle<View>* field;
        const char* group;
        const char* name;
    };
    const Wanted wanted[] = {{&view_Friends, NAV_VIEW_GROUP, FRIENDS_VIEW},
                             {&view_Store, NAV_VIEW_GROUP, STORE_VIEW},
                             {&view_DashBoard, NAV_VIEW_GROUP, DASHBOARD_VIEW},
                             {&view_Account, DUMP_VIEW_GROUP, ACCOUNT_VIEW}};
    for (const Wanted& w : wanted) {
        // A wired handle is kept; only an empty one is looked up by group and name. The account
        // view is looked up in a different group from the other three.
        if (!*w.field) {
            *w.field = engine::views::FindView(engine(), w.group, w.name);
        }
        if (!*w.field) {
            // The screens of the bottom bar are part of the scene; without one the bar would
            // lead nowhere.
            throw std::logic_error(std::string("NavigationManager: no view \"") + w.name +
                                   "\" in the group \"" + w.group + "\"");
        }
    }
    SetTopBarContentType(NavHeaderType::MAINGAME);
}

void NavigationManager::OnDestroy() {
    // The check keeps the destruction of a duplicate from clearing the registration of the manager
    // still in use.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

void NavigationManager::Update() {
    // Visible popups that close on the back key have taken it already (input stage). While
    // the navigation's input is blocked (a turn, the tutorial) its back does nothing either:
    // the key is left to whatever holds the screen.
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::GameObject* blocker = inputBlocker.Get();
    if (ui == nullptr || !isBackEnabled || (blocker != nullptr && blocker->activeSelf())) {
        return;
    }
    if (ui->input().ConsumeKeyPress(engine::InputQueue::BACK_KEY)) {
        GoToPreviousScreen();
    }
}

// Null is the normal answer for MAIN and OTHER, which have no view of their own, but it also comes
// back when a main view's handle is empty. Callers must check the pointer.
View* NavigationManager::ScreenView(GameScreen screen) const {
    switch (screen) {
        case GameScreen::FRIENDS:
            return view_Friends.Get();
        case GameScreen::STORE:
            return view_Store.Get();
        case GameScreen::EXPDASH:
            return view_DashBoard.Get();
        case GameScreen::MYACC:
            return view_Account.Get();
        case GameScreen::MAIN:
        case GameScreen::OTHER:
            return nullptr;
    }
    return nullptr;
}

// Inverse of ScreenView, but matched by view name rather than by handle. A name outside the four
// main ones, the rewards view's included, gives OTHER.
NavigationManager::GameScreen NavigationManager::ScreenOfView(const View& view) const {
    if (view.viewName == FRIENDS_VIEW) {
        return GameScreen::FRIENDS;
    }
    if (view.viewName == STORE_VIEW) {
        return GameScreen::STORE;
    }
    if (view.viewName == DASHBOARD_VIEW) {
        return GameScreen::EXPDASH;
    }
    if (view.viewName == ACCOUNT_VIEW) {
        return GameScreen::MYACC;
    }
    return GameScreen::OTHER;
}

void NavigationManager::GoToGameScreen(GameScreen screen) {
    // Choosing the screen already open does nothing: the view is not shown again and the stack
    // stays as it is.
    if (screen == currScreen) {
        return;
    }
    // Must be read before currScreen changes, because it looks up the view of the screen being
    // left.
    View* previous = ScreenView(currScreen);
    currScreen = screen;
    // ShowOtherView has already pushed its view when it asks for OTHER, so the stack has to
    // survive: only the current screen changes.
    if (screen == GameScreen::OTHER) {
        LogStack();
        return;
    }
    DropDeadViews();
    if (previous != nullptr) {
        previous->Hide(true);
        previous->RemoveSortingOverride();
    } else {
        // Coming from OTHER there is no single view to close, so the whole stack is hidden. With
        // STORE and a journey view above it, both are hidden before the new screen opens.
        for (const auto& handle : activeViewStack_) {
            if (View* view = handle.Get()) {
                view->Hide(false);
                view->RemoveSortingOverride();
            }
        }
    }
    activeViewStack_.clear();
    if (View* next = ScreenView(screen)) {
        next->Show(true);
        activeViewStack_.emplace_back(next);
        // The size after the push is the sorting value. The stack was just cleared, so a main
        // screen gets 1 and a view pushed next gets 2.
        next->SetSortingOverride(static_cast<int>(activeViewStack_.size()));
        EnterState(GameState::UI);
        SetNavTypeFromGameScreen(screen);
    } else if (screen == GameScreen::MAIN) {
        EnterState(GameState::IDLE);
    }
    LogStack();
}

void NavigationManager::ShowOtherView(View& view) {
    DropDeadViews();
    // A view is on the stack once: pushing it again brings it to the top, so one back press
    // never leaves a second copy of it open below.
    std::erase_if(activeViewStack_,
                  [&view](const engine::Handle<View>& handle) { return handle.Get() == &view; });
    // Showing a visible view runs its show events again (it refreshes as if shown anew).
    view.Show(true);
    activeViewStack_.emplace_back(view);
    view.SetSortingOverride(static_cast<int>(activeViewStack_.size()));
    // Called after the push, so the log shows the new stack. When the current screen is already
    // OTHER this returns at once, and the log line below records the push instead.
    GoToGameScreen(GameScreen::OTHER);
    LogStack();
}

void NavigationManager::OpenMyRewards() {
    // Looked up on each call rather than cached; if the view is not found, neither the stack nor
    // the screen changes.
    View* rewards = engine::views::FindView(engine(), NAV_VIEW_GROUP, REWARDS_VIEW);
    if (rewards == nullptr) {
        return;
    }
    ShowOtherView(*rewards);
    onMyRewardsShown.Raise();
}

// Closes the top view and restores the one below. With STORE and a journey view on the stack, the
// journey view is hidden, currScreen becomes STORE and the store look returns; a second back
// empties the stack and leads to MAIN.
void NavigationManager::GoToPreviousScreen() {
    // The handles below are dereferenced without a null check, so dead entries must go first.
    DropDeadViews();
    if (activeViewStack_.empty()) {
        return;
    }
    View* top = activeViewStack_.back().Get();
    // Popped before Hide, so any code that Hide runs reads a stack without the closing view.
    activeViewStack_.pop_back();
    top->Hide(true);
    top->RemoveSortingOverride();
    if (!activeViewStack_.empty()) {
        const View& now = *activeViewStack_.back().Get();
        currScreen = ScreenOfView(now);
        SetNavTypeFromGameScreen(currScreen);
        // The uncovered view is not shown again here, so this event is what tells the rewards list
        // to reload.
        if (now.viewName == REWARDS_VIEW) {
            onMyRewardsShown.Raise();
        }
    } else {
        // The last view is closed, so the state, the screen and the bar return to the board
        // together.
        EnterState(GameState::IDLE);
        currScreen = GameScreen::MAIN;
        SetTopBarContentType(NavHeaderType::MAINGAME);
    }
    LogStack();
}

// Does not consult isBackEnabled or the input blocker; those gates apply to the back key in
// Update.
void NavigationManager::HandleBackButton() {
    if (!activeViewStack_.empty()) {
        GoToPreviousScreen();
    }
}

void NavigationManager::BlockInput(bool toBlock) {
    SetActive(inputBlocker, toBlock);
}

// Turns the type into five on/off flags, in the order of Look's fields, and applies them together.
// CONTENT, for example, shows the bar, the back button and the header, and hides the HUD and the
// store part.
void NavigationManager::SetTopBarContentType(NavHeaderType type, std::string_view htext) {
    struct Look {
        bool bar, hud, back, header, store;
    };
    Look look{};
    switch (type) {
        case NavHeaderType::NONE:
            look = {false, false, false, false, false};
            break;
        case NavHeaderType::MAINGAME:
            look = {true, true, false, false, false};
            break;
        case NavHeaderType::CONTENT:
            look = {true, false, true, true, false};
            break;
        case NavHeaderType::BLAND:
            look = {true, false, true, false, false};
            break;
        case NavHeaderType::STORE:
            look = {true, false, false, false, true};
            break;
        default:
            // An unknown type leaves the objects and topBarType_ as they were.
            return;
    }
    topBarType_ = type;
    SetActive(topBar, look.bar);
    SetActive(mainGameUI, look.hud);
    SetActive(backButton, look.back);
    SetActive(storeUI, look.store);
    if (engine::ui::Text* header = headerText.Get()) {
        header->gameObject().SetActive(look.header);
        // htext matters only for CONTENT, the one look with a header; other looks hide the label
        // and keep its old text.
        if (look.header) {
            header->SetText(std::string(htext));
        }
    }
}

void NavigationManager::SetNavTypeFromGameScreen(GameScreen screen) {
    switch (screen) {
        case GameScreen::FRIENDS:
            SetTopBarContentType(NavHeaderType::BLAND);
            break;
        case GameScreen::STORE:
            SetTopBarContentType(NavHeaderType::STORE);
            break;
        case GameScreen::EXPDASH:
            SetTopBarContentType(NavHeaderType::NONE);
            break;
        case GameScreen::MYACC:
            SetTopBarContentType(NavHeaderType::CONTENT, ACCOUNT_VIEW);
            break;
        case GameScreen::MAIN:
        case GameScreen::OTHER:
            // These two have no look of their own here, so the bar keeps the one last set.
            break;
    }
}

// Switches only the bar object; topBarType_ and the other pieces keep their values, so ShowTopBar
// brings back the same look.
void NavigationManager::HideTopBar() {
    SetActive(topBar, false);
}

void NavigationManager::ShowTopBar() {
    SetActive(topBar, true);
}

// Skips dead handles from the top down, since a const method cannot prune them. The result is
// empty when no live view is left.
std::string NavigationManager::GetTopStackViewName() const {
    for (auto it = activeViewStack_.rbegin(); it != activeViewStack_.rend(); ++it) {
        if (const View* view = it->Get()) {
            return view->viewName;
        }
    }
    return "";
}

std::vector<std::string> NavigationManager::StackNames() const {
    std::vector<std::string> names;
    for (const auto& handle : activeViewStack_) {
        if (const View* view = handle.Get()) {
            names.push_back(view->viewName);
        }
    }
    return names;
}

void NavigationManager::EnterState(GameState state) {
    // A set callback takes the state alone. The direct write is only the fallback, and with
    // neither a callback nor a game manager the request is dropped.
    if (goToState) {
        goToState(state);
    } else if (GameManager* gm = GameManager::instance.Get()) {
        gm->currentState = state;
    }
}

void NavigationManager::DropDeadViews() {
    std::erase_if(activeViewStack_, [](const engine::Handle<View>& handle) { return !handle; });
}

void NavigationManager::LogStack() const {
    // Counted from StackNames rather than the raw stack, so the number matches the names listed
    // after it.
    std::string line = "View stack count: " + std::to_string(StackNames().size()) + ". ";
    line += "Views in stack: ";
    for (const std::string& name : StackNames()) {
        line += name + ", ";
    }
    engine::Log::Info(line);
    engine::Log::Info(ScreenName(currScreen));
}
