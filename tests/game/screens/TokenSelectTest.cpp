// Choosing and buying tokens on the token selection view the scene builds.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/View.h"
#include "game/core/GameStartupHandler.h"
#include "game/play/MainBoardUIController.h"
#include "game/scenes/TokenSelectBuilder.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/NavigationManager.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

using Enumerations::GameState;

// Each test opens the token view through the handler, clicks a token's entry and answers the popup
// that follows, then checks the player data, the popups and the navigation stack. The player
// starts with 499 money, one short of the 500 that the premium token costs.
class TokenSelectTest : public gametest::ScreensFixture {
protected:
    TokenSelectTest() {
        LoadVars();
        UseInventory(PlayerInventory(0, 10, 499));
        handler = &scenes::BuildTokenSelect(ui, platform.popups, hud.controller);
        view = handler->gameObject().GetComponent<engine::views::View>();
    }
    // Returns null for an unknown slug, so callers check it where a missing entry should fail
    // cleanly.
    TokenSelectUIItem* Entry(const std::string& slug) {
        for (const auto& e : handler->entries()) {
            if (e->tknSlug == slug) {
                return e.Get();
            }
        }
        return nullptr;
    }
    // Once the popup has finished its show animation.
    void PressPopupButton(const char* popup, std::size_t index) {
        Advance(0.5);
        engine::views::Popup* p = platform.popups.FindVisible(popup);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_NE(p, nullptr) << popup;
        Click(p->ButtonAt(index)->gameObject());
        Advance(0.5);
    }

    FirstTokenScreenHandler* handler = nullptr;
    engine::views::View* view = nullptr;
};

TEST_F(TokenSelectTest, ANewPlayerConfirmsAFreeTokenAndGetsTheTutorial) {
    // Set by hand to put the player before the first choice; confirming a token must clear it.
    prefs.SetBool(GameStartupHandler::FIRST_CHOICE_PENDING_KEY, true);
    // The argument marks the first choice: with true there is no back button and the view stays
    // off the navigation stack, while the dashboard test below passes false and gets both.
    handler->OpenSelectTokenView(true);
    Advance(0.5);
    EXPECT_TRUE(view->visible());
    EXPECT_FALSE(handler->backButton->activeSelf());
    EXPECT_TRUE(ui.navigation->StackNames().empty()) << "shown by itself, not stacked";
    ASSERT_NE(Entry("dog"), nullptr);
    EXPECT_EQ(Entry("dog")->gameObject().name(), "dog");
    Click(Entry("dog")->gameObject());
    ASSERT_NE(platform.popups.FindVisible("Confirm Token Pick"), nullptr);
    PressPopupButton("Confirm Token Pick", 0);
    EXPECT_EQ(gm->currentPD->activeTok, "dog");
    // Saved at once, so leaving right after the choice keeps it.
    PlayerData saved;
    // Read back from the stored text into a fresh object, so the check does not lean on the data
    // in memory.
    saved.UnwrapAndLoadFromJson(prefs.GetString("pd"));
    EXPECT_EQ(saved.activeTok, "dog");
    EXPECT_FALSE(prefs.HasKey(GameStartupHandler::FIRST_CHOICE_PENDING_KEY))
        << "the first choice is made: the next start does not offer it again";
    EXPECT_FALSE(view->visible());
    EXPECT_TRUE(hud.controller->tutorialView->visible());
    EXPECT_EQ(states, std::vector<GameState>{GameState::TUTORIAL});
}

TEST_F(TokenSelectTest, CancelKeepsTheToken) {
    handler->OpenSelectTokenView(false);
    Advance(0.5);
    Click(Entry("ship")->gameObject());
    // Button 1 cancels in this popup, but in "Confirm Buy Token" button 1 is the one that buys.
    PressPopupButton("Confirm Token Pick", 1);
    EXPECT_NE(gm->currentPD->activeTok, "ship");
    EXPECT_TRUE(view->visible());
}

TEST_F(TokenSelectTest, BuyingAPremiumTokenNeedsItsPrice) {
    handler->OpenSelectTokenView(false);
    Advance(0.5);
    TokenSelectUIItem* amocan = Entry("amocan");
    ASSERT_NE(amocan, nullptr);
    EXPECT_EQ(amocan->buyBtnText->text(), "500 <sprite index=0>");
    Click(amocan->gameObject());
    engine::views::Popup* buy = platform.popups.FindVisible("Confirm Buy Token");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->Label(1)->text(), "500 <sprite index=0>");
    // With 499 against a price of 500 the purchase is refused and the balance stays as it was.
    PressPopupButton("Confirm Buy Token", 1);
    EXPECT_NE(platform.popups.FindVisible("No Money"), nullptr);
    EXPECT_EQ(gm->currentPD->inventory().moneyBalance(), 499);
    PressPopupButton("No Money", 0);

    // Brings the balance to exactly 500, which is enough: the price may use up all the money and
    // leave 0.
    gm->currentPD->inventory().Increment(Enumerations::ResourceType::MONEY, 1);
    Click(amocan->gameObject());
    PressPopupButton("Confirm Buy Token", 1);
    EXPECT_EQ(gm->currentPD->inventory().moneyBalance(), 0);
    // Buying alone turns the price into "Use"; the token becomes the active one through the "New
    // Token" popup's first button.
    EXPECT_EQ(amocan->buyBtnText->text(), "Use");
    PressPopupButton("New Token", 0);
    EXPECT_EQ(gm->currentPD->activeTok, "amocan");
}

TEST_F(TokenSelectTest, FromTheDashboardItIsStackedAndItsBackButtonClosesIt) {
    // Puts the dashboard on the stack first, so there is a view to return to when the token view
    // closes.
    ui.navigation->GoToExperienceDashboard();
    handler->OpenSelectTokenView(false);
    Advance(0.5);
    EXPECT_EQ(ui.navigation->StackNames(), (std::vector<std::string>{"Dashboard", "Token Select"}));
    ASSERT_TRUE(handler->backButton->activeSelf());
    Click(*handler->backButton);
    Advance(0.5);
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(ui.navigation->StackNames(), std::vector<std::string>{"Dashboard"});
}

}  // namespace
