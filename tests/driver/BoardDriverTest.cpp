// A new player's first turns on the board scene, played by clicks through the real game
// binary: the first token choice, the tutorial, rolling, the acquisition of the tile landed
// on, its journey and level-1 content, and the way back to the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

class BoardDriverTest : public driver_tests::DriverTestBase {
protected:
    BoardDriverTest() : DriverTestBase("quorvale-board-driver") {
        Open("MainGameBoard");
        Expect(session_->Advance(1.0));
    }

    // Runs the game until the turn's state is `state`; false after `seconds`.
    bool AdvanceUntilState(const std::string& state, double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            if (State()["state"] == state) {
                return true;
            }
            session_->Advance(0.5);
        }
        return State()["state"] == state;
    }
};

TEST_F(BoardDriverTest, ANewPlayerChoosesATokenReadsTheTutorialAndPlaysAFirstTurn) {
    json state = State();
    EXPECT_EQ(state["scene"], "MainGameBoard");
    EXPECT_EQ(state["screen"], "MAIN");
    EXPECT_EQ(state["viewStack"], json::array());
    const int rolls = state["rolls"];
    ASSERT_GT(rolls, 0);

    // The first token choice has no way back; confirming it opens the tutorial.
    EXPECT_FALSE(session_->FindName("Token Select View")["active"].is_null());
    Click("dog");
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"Confirm Token Pick"});
    Click("Confirm", 1.0);
    state = State();
    EXPECT_EQ(state["activeToken"], "dog");
    EXPECT_EQ(state["state"], "TUTORIAL");

    Click("Next");
    Click("Next");
    Click("Next", 1.0);
    EXPECT_EQ(State()["state"], "IDLE");

    // Each roll walks the token and spends a roll; the board's rules decide the landing. The
    // first landing on a partner's tile acquires it (the shipped seed gets there within a few
    // rolls; a transport tile on the way gives no ride to a player who has one).
    int rolled = 0;
    std::vector<std::string> popups;
    while (popups.empty() && rolled < 5) {
        Click("Roll Dice", 0.2);
        ++rolled;
        state = State();
        EXPECT_EQ(state["rolls"], rolls - rolled);
        EXPECT_NE(state["state"], "IDLE") << "the turn has begun";
        for (int i = 0; i < 60 && popups.empty() && State()["state"] != "IDLE"; ++i) {
            session_->Advance(0.5);
            popups = session_->Popups();
        }
    }
    ASSERT_EQ(popups, std::vector<std::string>{"Tile Acquired"}) << State().dump();
    state = State();
    EXPECT_EQ(state["tiles"].size(), 1u);
    Expect(session_->Send({{"cmd", "click"}, {"popup", "Tile Acquired"}, {"button", 0}}));
    Expect(session_->Advance(1.0));
    state = State();
    EXPECT_EQ(state["state"], "CONTENT");
    EXPECT_EQ(state["viewStack"], json::array({"Tile Journey"}));

    // Level 1 content opens from the journey and closes back to it.
    Click("Journey Item 1");
    EXPECT_EQ(State()["viewStack"], json::array({"Tile Journey", "L1 Content"}));
    EXPECT_FALSE(session_->FindName("Body")["text"].get<std::string>().empty());
    Expect(session_->Send({{"cmd", "click"}, {"path", "Board UI/Views/L1 Content View/Close"}}));
    Expect(session_->Advance(0.6));
    EXPECT_EQ(State()["viewStack"], json::array({"Tile Journey"}));

    // Closing the journey returns to the board, ready for the next roll.
    Click("Close Journey");
    state = State();
    EXPECT_EQ(state["viewStack"], json::array());
    EXPECT_EQ(state["screen"], "MAIN");
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_TRUE(session_->FindName("Roll Dice")["active"].get<bool>());
}

TEST_F(BoardDriverTest, TheBottomBarOpensTheMainScreensAndBackReturns) {
    Click("dog");
    Click("Confirm", 1.0);
    Click("Close Tutorial");
    for (const auto& [button, screen, view] :
         {std::tuple{"Friends", "FRIENDS", "Friends"}, std::tuple{"Store", "STORE", "Store"},
          std::tuple{"Dashboard", "EXPDASH", "Dashboard"},
          std::tuple{"Account", "MYACC", "Account Settings"}}) {
        SCOPED_TRACE(button);
        Expect(session_->Send(
            {{"cmd", "click"}, {"path", std::string("Board UI/Bottom Bar/") + button}}));
        Expect(session_->Advance(0.6));
        const json state = State();
        EXPECT_EQ(state["screen"], screen);
        EXPECT_EQ(state["viewStack"], json::array({view}));
        EXPECT_EQ(state["state"], "UI");
    }
    Expect(session_->Send({{"cmd", "key"}, {"key", "escape"}}));
    Expect(session_->Advance(0.6));
    const json state = State();
    EXPECT_EQ(state["screen"], "MAIN");
    EXPECT_EQ(state["state"], "IDLE");
}

}  // namespace
