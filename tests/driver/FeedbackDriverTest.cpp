// What a landing tells the player, caught as a player sees it: the acquisition popup names the
// tile, that it was free and the rent it earns; passing the start tile names the tile and the
// money in its popup and its banner, coins fly from the banner to the wallet, and the wallet
// counts up to the new balance. Seed 10 acquires a tile on its first turn and passes the start
// tile on its fifth.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

constexpr int SEED = 10;
constexpr int TURNS_TO_GO = 5;

class FeedbackDriverTest : public driver_tests::DriverTestBase {
protected:
    FeedbackDriverTest() : DriverTestBase("quorvale-feedback") {}

    json Node(const std::string& path) {
        const json answer = session_->Send({{"cmd", "find"}, {"path", path}});
        EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
        return answer.contains("node") ? answer["node"] : json::object();
    }
    std::string PopupText(const std::string& popup, const std::string& label) {
        return Node("Popups/" + popup + "/Panel/" + label).value("text", "");
    }
    int Wallet() {
        return std::stoi(
            Node("Board UI/Top Bar/Main Game UI/Balances/Money/Value")["text"].get<std::string>());
    }

    // Rolls and runs the game until a popup shows (true) or the turn is back at rest (false),
    // answering the views a landing opens.
    bool RollUntilPopup() {
        Click("Roll Dice", 0.2);
        for (int i = 0; i < 80; ++i) {
            const json state = State();
            if (!state["popups"].empty()) {
                Expect(session_->Advance(0.5));  // it has come in
                return true;
            }
            if (!state["viewStack"].empty()) {
                CloseWhatIsOpen(state);
            } else if (state["state"] == "IDLE" && i > 0) {
                return false;
            } else {
                Expect(session_->Advance(0.25));
            }
        }
        ADD_FAILURE() << "the turn never ended: " << State().dump();
        return false;
    }
    // Answers what the landing opened until the board is at rest again.
    void FinishTurn() {
        for (int step = 0; step < 12; ++step) {
            const json state = State();
            if (state["state"] == "IDLE" && state["popups"].empty() && state["viewStack"].empty()) {
                return;
            }
            if (!CloseWhatIsOpen(state)) {
                Expect(session_->Advance(0.5));
            }
        }
        ADD_FAILURE() << "the turn never returned to the board: " << State().dump();
    }
};

TEST_F(FeedbackDriverTest, LandingsAndPassingTheStartNameTheTileAndTheMoneyThatFliesHome) {
    StartNewPlayer(SEED);

    // The first landing acquires a tile for free.
    ASSERT_TRUE(RollUntilPopup());
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Tile Acquired"});
    const std::string body = PopupText("Tile Acquired", "Body");
    EXPECT_TRUE(body.ends_with(" is yours, free of charge.")) << body;
    EXPECT_GT(body.size(), std::string(" is yours, free of charge.").size()) << "a tile's name";
    EXPECT_EQ(PopupText("Tile Acquired", "Detail"), "Rent Q$100 a pass");
    Screenshot("feedback-01-tile-acquired");
    FinishTurn();

    // On to the start tile.
    bool passed = false;
    for (int turn = 2; turn <= TURNS_TO_GO && !passed; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        if (RollUntilPopup()) {
            passed = session_->Popups() == std::vector<std::string>{"Passed GO"};
            if (!passed) {
                FinishTurn();
            }
        }
    }
    ASSERT_TRUE(passed) << "seed " << SEED << " passes the start tile by turn " << TURNS_TO_GO;
    EXPECT_EQ(PopupText("Passed GO", "Body"), "You passed Start.");
    EXPECT_EQ(PopupText("Passed GO", "Detail"), "+Q$2000");
    Screenshot("feedback-02-passed-go");
    const int before = State()["money"];
    ASSERT_EQ(Wallet(), before);

    // The banner names the tile and the amount, then sends its coins to the wallet.
    ClickPopup("Passed GO", 0, 0.5);
    const std::string banner = "Board UI/Money Banners/Collect GO/Banner 1";
    ASSERT_EQ(Node(banner)["active"], true);
    EXPECT_EQ(Node(banner + "/Caption")["text"], "Passed Start!");
    EXPECT_EQ(Node(banner + "/Amount")["text"], "2000");
    Screenshot("feedback-03-go-banner");
    // Coins leave the banner after it has held a moment.
    const std::string firstCoin = "Board UI/Money Banners/Flying Coins/Coin 1";
    for (int i = 0; i < 40 && Node(firstCoin)["active"] != true; ++i) {
        Expect(session_->Advance(0.05));
    }
    ASSERT_EQ(Node(firstCoin)["active"], true) << "coins fly to the wallet";
    Expect(session_->Advance(0.15));
    std::size_t flying = 0;
    for (int coin = 1; coin <= 5; ++coin) {
        flying += Node("Board UI/Money Banners/Flying Coins/Coin " + std::to_string(coin))["active"]
                      .get<bool>();
    }
    EXPECT_GE(flying, 3u) << "a stream of coins";
    EXPECT_EQ(Wallet(), before) << "the money is credited as they land";
    Screenshot("feedback-04-coins-flying");
    std::vector<int> shown;
    for (int frame = 0; frame < 75; ++frame) {
        Expect(session_->Advance(1.0 / 60));
        shown.push_back(Wallet());
    }
    EXPECT_EQ(shown.back(), before + 2000);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](int m) {
        return m > before && m < before + 2000;
    })) << "the wallet counts up rather than jumping";
    EXPECT_EQ(State()["money"], before + 2000);
    FinishTurn();
}

}  // namespace
