// The tutorial's pages, markers and big button, and its return to the board.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/views/View.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TutorialController.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

using Enumerations::GameState;

// Each test starts with the tutorial shown on its first page and one frame run, so the page
// objects can be read and clicked at once.
class TutorialTest : public gametest::ScreensFixture {
protected:
    TutorialTest() {
        view = tutorial->gameObject().GetComponent<engine::views::View>();
        view->Show(false);
        Frames(1);
    }
    bool PageShown(std::size_t i) { return tutorial->pages.at(i)->activeSelf(); }

    engine::views::View* view = nullptr;
};

// Page k switches off its own marker and leaves the other two clickable: page 1 gives on, off, on.
// Only page 2, the last, gives the big button the done sprite.
TEST_F(TutorialTest, PagesSetTheMarkersAndTheBigButton) {
    ASSERT_EQ(tutorial->totalPages, 3);
    struct Case {
        int page;
        bool b1, b2, b3;
        bool done;
    };
    for (const Case& k : {Case{0, false, true, true, false}, Case{1, true, false, true, false},
                          Case{2, true, true, false, true}}) {
        SCOPED_TRACE(k.page);
        tutorial->GoToPage(k.page);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(PageShown(static_cast<std::size_t>(i)), i == k.page);
        }
        EXPECT_EQ(tutorial->btn_1->interactable(), k.b1);
        EXPECT_EQ(tutorial->btn_2->interactable(), k.b2);
        EXPECT_EQ(tutorial->btn_3->interactable(), k.b3);
        EXPECT_EQ(tutorial->btn_big->gameObject().GetComponent<engine::ui::Image>()->sprite.name,
                  (k.done ? tutorial->spr_done : tutorial->spr_next).name);
    }
}

// Three pages take three clicks: 0 to 1, 1 to 2, then the click on the last page closes the view.
TEST_F(TutorialTest, TheBigButtonWalksThePagesThenCloses) {
    // Set directly and not through the recorder, so `states` stays empty and the check at the end
    // can demand exactly one change.
    gm->currentState = GameState::TUTORIAL;
    Click(tutorial->btn_big->gameObject());
    EXPECT_EQ(tutorial->currentPage, 1);
    Click(tutorial->btn_big->gameObject());
    EXPECT_EQ(tutorial->currentPage, 2);
    EXPECT_TRUE(view->visible());
    Click(tutorial->btn_big->gameObject());
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(states, std::vector<GameState>{GameState::IDLE});
}

TEST_F(TutorialTest, ShowingAgainStartsOnTheFirstPage) {
    Click(tutorial->btn_3->gameObject());
    EXPECT_EQ(tutorial->currentPage, 2);
    Click(tutorial->btn_close->gameObject());
    EXPECT_FALSE(view->visible());
    // No frame runs between this call and the checks below, so the return to page 0 has to happen
    // within Show itself.
    view->Show(false);
    EXPECT_EQ(tutorial->currentPage, 0);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(2));
}

TEST_F(TutorialTest, TheBackKeyTurnsBackAPageAndClosesFromTheFirst) {
    // As in play: the tutorial state blocks the navigation, whose back would pop its views.
    gm->currentState = GameState::TUTORIAL;
    ASSERT_TRUE(NavigationManager::instance);
    NavigationManager::instance->BlockInput(true);
    // Compared after the last press, to prove that none of the three back keys popped a view from
    // the navigation's own stack.
    const std::size_t stackBefore = NavigationManager::instance->StackNames().size();
    // Starting on page 2 gives each press its own result: 2 to 1, 1 to 0, then closed.
    Click(tutorial->btn_3->gameObject());
    ASSERT_EQ(tutorial->currentPage, 2);
    PressBackKey();
    EXPECT_EQ(tutorial->currentPage, 1);
    EXPECT_TRUE(PageShown(1));
    PressBackKey();
    EXPECT_EQ(tutorial->currentPage, 0);
    EXPECT_TRUE(view->visible());
    // Turning pages must not touch the game state; only closing does.
    EXPECT_TRUE(states.empty());
    PressBackKey();
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(states, std::vector<GameState>{GameState::IDLE});
    EXPECT_EQ(NavigationManager::instance->StackNames().size(), stackBefore);
}

}  // namespace
