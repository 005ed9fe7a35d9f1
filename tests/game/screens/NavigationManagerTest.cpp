// The board's view stack: main screens, pushed views, the back action and the top bar's
// looks, on the board UI the scene builds.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/scenes/UiParts.h"
#include "game/screens/NavigationManager.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

using Enumerations::GameState;
using Enumerations::NavHeaderType;
using Screen = NavigationManager::GameScreen;
using engine::views::View;

// Drives the navigation manager through direct calls, back key presses and clicks, then compares
// its stack, current screen, top bar look and requested game states with expected values. Main
// screens replace whatever is stacked, while pushed views pile on top and come off one at a time.
// The table test turns Step values into calls through Run, on one fixture that it resets between
// cases. The other tests each start from a fresh fixture and look at one effect, such as drawing
// order, repeated choices or log lines. Shows and hides are animated, so time has to be advanced
// before a settled result can be read.
enum class Step {
    Board,
    Friends,
    Store,
    Dashboard,
    Account,
    PushDetail,
    PushJourney,
    Back,
    BackKey,
    BackKeyWhileDisabled,
};

// Adds two pages of its own to the scene's views, because the order among pushed views can only be
// checked with more than one of them.
class NavigationTest : public gametest::ScreensFixture {
protected:
    NavigationTest() {
        nav = ui.navigation;
        // The fourth argument, "Reward Detail", is the name the stack reports; the object name
        // "Reward Detail View" never appears in the expectations.
        detail = &scenes::MakePage(*ui.viewsRoot, "Reward Detail View", "Rewards", "Reward Detail",
                                   scenes::TOP_BAR_HEIGHT, engine::views::Transition::Fade);
        journey =
            &scenes::MakePage(*ui.viewsRoot, "Tile Journey View", "Tile Events", "Tile Journey",
                              scenes::TOP_BAR_HEIGHT, engine::views::Transition::Fade);
    }

    void Run(Step step) {
        switch (step) {
            case Step::Board:
                nav->GoToMainGame();
                break;
            case Step::Friends:
                nav->GoToFriendList();
                break;
            case Step::Store:
                nav->GoToStore();
                break;
            case Step::Dashboard:
                nav->GoToExperienceDashboard();
                break;
            case Step::Account:
                nav->GoToMyAccount();
                break;
            case Step::PushDetail:
                nav->ShowOtherView(*detail);
                break;
            case Step::PushJourney:
                nav->ShowOtherView(*journey);
                break;
            case Step::Back:
                nav->HandleBackButton();
                break;
            case Step::BackKey:
                PressBackKey();
                break;
            case Step::BackKeyWhileDisabled:
                // The flag is put back right after the key press, since later steps and cases use
                // the same manager and their back actions would otherwise be ignored.
                nav->isBackEnabled = false;
                PressBackKey();
                nav->isBackEnabled = true;
                break;
        }
        // Half a second lets the step's show or hide animation end, so the next step and the final
        // checks meet settled views.
        Advance(0.5);
    }

    NavigationManager* nav = nullptr;
    View* detail = nullptr;
    View* journey = nullptr;
};

// One row of the table: the steps to run from an empty board, then what must hold after the last
// of them.
struct StackCase {
    const char* name;
    std::vector<Step> steps;
    // Bottom view first, so the last name is the view on top.
    std::vector<std::string> stack;
    Screen screen;
    NavHeaderType look;
    // The last state the navigation asked for; IDLE when it asked for none.
    GameState state;
};

TEST_F(NavigationTest, StepsLeaveTheStackScreenTopBarAndState) {
    // Example, "two views over the store, back once": the stack grows to Store, Reward Detail,
    // Tile Journey, and back removes only the last. Reward Detail is then on top, so the screen is
    // OTHER, but the bar keeps the STORE look because pushing a view does not change it. In the
    // last case the look is still STORE on the board, as GoToMainGame leaves the top bar alone.
    const std::vector<StackCase> cases = {
        {"store from the board",
         {Step::Store},
         {"Store"},
         Screen::STORE,
         NavHeaderType::STORE,
         GameState::UI},
        {"detail over the store, then back",
         {Step::Store, Step::PushDetail, Step::Back},
         {"Store"},
         Screen::STORE,
         NavHeaderType::STORE,
         GameState::UI},
        {"store, then the dashboard",
         {Step::Store, Step::Dashboard},
         {"Dashboard"},
         Screen::EXPDASH,
         NavHeaderType::NONE,
         GameState::UI},
        {"a journey over the board, then friends",
         {Step::PushJourney, Step::Friends},
         {"Friends"},
         Screen::FRIENDS,
         NavHeaderType::BLAND,
         GameState::UI},
        {"back from the last view",
         {Step::Friends, Step::Back},
         {},
         Screen::MAIN,
         NavHeaderType::MAINGAME,
         GameState::IDLE},
        {"back key from the account",
         {Step::Account, Step::BackKey},
         {},
         Screen::MAIN,
         NavHeaderType::MAINGAME,
         GameState::IDLE},
        {"back key while disabled",
         {Step::Account, Step::BackKeyWhileDisabled},
         {"Account Settings"},
         Screen::MYACC,
         NavHeaderType::CONTENT,
         GameState::UI},
        {"back with nothing open",
         {Step::Back, Step::BackKey},
         {},
         Screen::MAIN,
         NavHeaderType::MAINGAME,
         GameState::IDLE},
        {"two views over the store, back once",
         {Step::Store, Step::PushDetail, Step::PushJourney, Step::Back},
         {"Store", "Reward Detail"},
         Screen::OTHER,
         NavHeaderType::STORE,
         GameState::UI},
        {"a view pushed again comes to the top once",
         {Step::PushJourney, Step::PushDetail, Step::PushJourney},
         {"Reward Detail", "Tile Journey"},
         Screen::OTHER,
         NavHeaderType::MAINGAME,
         GameState::IDLE},
        {"the board from a pushed view closes everything",
         {Step::Store, Step::PushDetail, Step::Board},
         {},
         Screen::MAIN,
         NavHeaderType::STORE,
         GameState::IDLE},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        nav->GoToMainGame();
        // Going to the board does not reset the look, so it is set here; otherwise a case ending
        // on STORE would pass that look on to the next one.
        nav->SetTopBarContentType(NavHeaderType::MAINGAME);
        // Empties the stack whatever the previous case left there. The loop ends only because each
        // call takes a view off.
        while (!nav->StackNames().empty()) {
            nav->GoToPreviousScreen();
        }
        Advance(0.5);
        // The reset may itself ask for states, so the record is cleared after it and holds only
        // what the case's steps asked for.
        states.clear();
        for (Step step : c.steps) {
            Run(step);
        }
        EXPECT_EQ(nav->StackNames(), c.stack);
        EXPECT_EQ(nav->currScreen, c.screen);
        EXPECT_EQ(nav->topBarType(), c.look);
        EXPECT_EQ(states.empty() ? GameState::IDLE : states.back(), c.state);
        // What is on the stack is what shows, and nothing else of the pages does.
        for (View* v : {nav->view_Friends.Get(), nav->view_Store.Get(), nav->view_DashBoard.Get(),
                        nav->view_Account.Get(), detail, journey}) {
            // Stack names are matched against viewName, so an expected name must be spelled
            // exactly as the page's.
            const bool stacked =
                std::find(c.stack.begin(), c.stack.end(), v->viewName) != c.stack.end();
            EXPECT_EQ(v->visible(), stacked) << v->viewName;
            // A hidden page must also be inactive, not merely invisible.
            EXPECT_EQ(v->gameObject().activeSelf(), stacked) << v->viewName;
        }
        EXPECT_EQ(nav->GetTopStackViewName(), c.stack.empty() ? "" : c.stack.back());
    }
}

TEST_F(NavigationTest, PushedViewsDrawAboveTheViewsBelowThem) {
    nav->GoToStore();
    nav->ShowOtherView(*detail);
    Advance(0.5);
    ASSERT_TRUE(nav->view_Store->hasSortingOverride());
    ASSERT_TRUE(detail->hasSortingOverride());
    const auto* storeCanvas = nav->view_Store->gameObject().GetComponent<engine::ui::Canvas>();
    const auto* detailCanvas = detail->gameObject().GetComponent<engine::ui::Canvas>();
    ASSERT_NE(storeCanvas, nullptr);
    ASSERT_NE(detailCanvas, nullptr);
    // The sorting order follows the place in the stack, counted from 1: the store at the bottom
    // gets 1 and the detail above it 2.
    EXPECT_EQ(storeCanvas->sortingOrder, 1);
    EXPECT_EQ(detailCanvas->sortingOrder, 2);
    nav->GoToPreviousScreen();
    Advance(0.5);
    // The override lasts only while the view is stacked; it is gone once the hide has finished.
    EXPECT_FALSE(detail->hasSortingOverride());
}

TEST_F(NavigationTest, LeavingAPushedViewForAMainScreenHidesItAtOnce) {
    nav->ShowOtherView(*journey);
    Advance(0.5);
    nav->GoToFriendList();
    // No hide animation: gone in the same frame, while the friends view slides in.
    EXPECT_FALSE(journey->visible());
    EXPECT_FALSE(journey->gameObject().activeSelf());
    // No time has passed since GoToFriendList, so the friends view is still in its show animation
    // while the journey is already inactive.
    EXPECT_TRUE(nav->view_Friends->animating());
}

TEST_F(NavigationTest, ChoosingTheCurrentScreenAgainChangesNothing) {
    nav->GoToStore();
    Advance(0.5);
    int shows = 0;
    // Subscribed after the first show has finished, so the counter sees only what the second
    // GoToStore causes.
    nav->view_Store->onShowStart.Subscribe([&shows] { ++shows; });
    states.clear();
    nav->GoToStore();
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(states.empty());
}

TEST_F(NavigationTest, APushedVisibleViewRefreshesAsIfShownAnew) {
    nav->ShowOtherView(*detail);
    Advance(0.5);
    int shows = 0;
    detail->onShowStart.Subscribe([&shows] { ++shows; });
    nav->ShowOtherView(*detail);
    // Pushing the view that is already on top starts its show again, without waiting for a frame,
    // and adds no second entry to the stack.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(nav->StackNames(), std::vector<std::string>{"Reward Detail"});
}

TEST_F(NavigationTest, TopBarLooks) {
    struct Look {
        NavHeaderType type;
        // Expected active flags, in this order: the bar itself, the board's own UI, the back
        // button, the header text and the store's UI.
        bool bar, hud, back, header, store;
    };
    const Look looks[] = {
        {NavHeaderType::NONE, false, false, false, false, false},
        {NavHeaderType::MAINGAME, true, true, false, false, false},
        {NavHeaderType::CONTENT, true, false, true, true, false},
        {NavHeaderType::BLAND, true, false, true, false, false},
        {NavHeaderType::STORE, true, false, false, false, true},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(static_cast<int>(l.type));
        nav->SetTopBarContentType(l.type, "Partner Page");
        EXPECT_EQ(nav->topBar->activeSelf(), l.bar);
        EXPECT_EQ(nav->mainGameUI->activeSelf(), l.hud);
        EXPECT_EQ(nav->backButton->activeSelf(), l.back);
        EXPECT_EQ(nav->headerText->gameObject().activeSelf(), l.header);
        EXPECT_EQ(nav->storeUI->activeSelf(), l.store);
        // The title is passed for every look but read only where the header shows, which in this
        // table is CONTENT.
        if (l.header) {
            EXPECT_EQ(nav->headerText->text(), "Partner Page");
        }
    }
    // An unknown look changes nothing.
    nav->SetTopBarContentType(static_cast<NavHeaderType>(42));
    // STORE is the last row above, so it is the look that must survive; a row added after it
    // changes what these two checks have to expect.
    EXPECT_EQ(nav->topBarType(), NavHeaderType::STORE);
    EXPECT_TRUE(nav->storeUI->activeSelf());
}

TEST_F(NavigationTest, TheAccountScreenTitlesTheTopBar) {
    nav->GoToMyAccount();
    // GoToMyAccount supplies the title itself, unlike the looks test, where the caller passes one.
    EXPECT_EQ(nav->headerText->text(), "Account Settings");
    EXPECT_TRUE(nav->backButton->activeSelf());
}

TEST_F(NavigationTest, BottomBarAndBackButtonWorkByClicks) {
    engine::GameObject* bar = scene->FindByPath("Board UI/Bottom Bar");
    ASSERT_NE(bar, nullptr);
    Advance(0.1);
    Click(bar->transform().Find("Friends")->gameObject());
    Advance(0.5);
    EXPECT_EQ(nav->currScreen, Screen::FRIENDS);
    Click(*nav->backButton);
    Advance(0.5);
    EXPECT_EQ(nav->currScreen, Screen::MAIN);
    EXPECT_TRUE(nav->StackNames().empty());
    // While the board is busy the navigation's blocker takes the press.
    nav->BlockInput(true);
    Advance(0.1);
    Click(bar->transform().Find("Store")->gameObject());
    Advance(0.5);
    EXPECT_EQ(nav->currScreen, Screen::MAIN);
    nav->BlockInput(false);
    Advance(0.1);
    Click(bar->transform().Find("Store")->gameObject());
    Advance(0.5);
    EXPECT_EQ(nav->currScreen, Screen::STORE);
}

TEST_F(NavigationTest, StackLogLines) {
    // Drops what building the scene logged, because the whole captured list is compared below and
    // one extra line would fail it.
    log.Sink().Clear();
    nav->GoToStore();
    nav->ShowOtherView(*detail);
    const auto lines = log.Sink().Lines();
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        texts.push_back(line.text);
    }
    // GoToStore writes one pair, the stack line and then the screen name. ShowOtherView writes its
    // pair twice, which makes six lines. Each view name is followed by a comma and a space, so the
    // stack lines end with them too.
    const std::vector<std::string> expected = {
        "View stack count: 1. Views in stack: Store, ",
        "STORE",
        "View stack count: 2. Views in stack: Store, Reward Detail, ",
        "OTHER",
        "View stack count: 2. Views in stack: Store, Reward Detail, ",
        "OTHER",
    };
    EXPECT_EQ(texts, expected);
}

}  // namespace
