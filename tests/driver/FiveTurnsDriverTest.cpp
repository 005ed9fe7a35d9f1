// A new player's first turns on the board scene, played by clicks only through the real game
// binary: every landing is answered through the popups and views it opens, and the snapshot
// after each turn must agree with what the turn did. Seed 7 acquires partners' tiles in its
// first five turns; seed 8 reaches a chance tile on its third turn. Screenshots of the board,
// the journey and the chance wheel are checked to be whole portrait frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

constexpr int ACQUIRING_SEED = 7;
constexpr int CHANCE_SEED = 8;
constexpr int TURNS = 5;

class FiveTurnsDriverTest : public driver_tests::DriverTestBase {
protected:
    FiveTurnsDriverTest() : DriverTestBase("quorvale-turns") {}

    // Writes a screenshot once per name.
    void Screenshot(const std::string& name) {
        if (shots_.insert(name).second) {
            DriverTestBase::Screenshot(name);
        }
    }
    // Runs the game until the walk has opened something or the turn is over.
    void AdvanceToLanding() {
        for (int i = 0; i < 80; ++i) {
            const json state = State();
            if (!state["popups"].empty() || !state["viewStack"].empty() ||
                state["state"] == "IDLE" || Active("Chance Info View")) {
                return;
            }
            Expect(session_->Advance(0.5));
        }
        FAIL() << "the walk never ended: " << State().dump();
    }
    // Spins the wheel from its invitation and waits for the prize it lands on.
    void PlayChance() {
        Screenshot("chance-info");
        Click("Spin", 0.5);
        EXPECT_TRUE(Active("Chance Wheel View"));
        Screenshot("chance-wheel");
        for (int i = 0; i < 40 && State()["popups"].empty(); ++i) {
            Expect(session_->Advance(0.5));
        }
        EXPECT_EQ(session_->Popups(), std::vector<std::string>{"Chance Prize"});
        EXPECT_FALSE(session_->FindName("Prize Text")["text"].get<std::string>().empty());
        // A won prize is celebrated: the popup's confetti is in the air.
        const json piece = session_->Send(
            {{"cmd", "find"}, {"path", "Popups/Chance Prize/Celebration/Piece 1"}})["node"];
        EXPECT_TRUE(piece.is_object() && piece.value("active", false)) << piece.dump();
    }

    // Answers whatever the landing opened until the board is back to IDLE, or until the chance
    // wheel has stopped on a prize; returns the names of the popups and views it answered.
    std::vector<std::string> AnswerLanding() {
        std::vector<std::string> answered;
        for (int step = 0; step < 20; ++step) {
            const json state = State();
            const auto& views = state["viewStack"];
            if (state["state"] == "IDLE" && state["popups"].empty() && views.empty()) {
                return answered;
            }
            if (!state["popups"].empty()) {
                const std::string popup = state["popups"][0];
                answered.push_back(popup);
                ClickPopup(popup);
            } else if (!views.empty()) {
                const std::string top = views.back();
                answered.push_back(top);
                if (top == "Tile Journey") {
                    Screenshot("journey");
                    Click("Close Journey");
                } else if (top == "L1 Content" || top == "Good Tile Content") {
                    ClickPath("Board UI/Views/" + top + " View/Close");
                } else {
                    ADD_FAILURE() << "no answer for the view " << top;
                    return answered;
                }
            } else if (Active("Chance Info View")) {
                answered.push_back("Chance Info View");
                PlayChance();
                return answered;
            } else {
                Expect(session_->Advance(0.5));
            }
        }
        ADD_FAILURE() << "the landing never returned to the board: " << State().dump();
        return answered;
    }

    // Plays one turn from IDLE: rolls, answers the landing and checks the snapshot after it.
    std::vector<std::string> PlayTurn() {
        const json before = State();
        Click("Roll Dice", 0.2);
        EXPECT_EQ(State()["rolls"], before["rolls"].get<int>() - 1);
        EXPECT_NE(State()["state"], "IDLE") << "the turn has begun";
        AdvanceToLanding();
        std::vector<std::string> answered = AnswerLanding();
        if (std::find(answered.begin(), answered.end(), "Chance Info View") != answered.end()) {
            return answered;
        }
        const json after = State();
        EXPECT_EQ(after["state"], "IDLE");
        EXPECT_EQ(after["viewStack"], json::array());
        EXPECT_EQ(after["screen"], "MAIN");
        EXPECT_TRUE(session_->FindName("Roll Dice")["active"].get<bool>());
        EXPECT_EQ(after["rolls"], before["rolls"].get<int>() - 1);
        EXPECT_EQ(after["money"], before["money"]) << "partners' tiles cost a new player nothing";
        EXPECT_NE(after["location"][0], before["location"][0]) << "the token moved";
        // Owned tiles are kept; an acquisition adds exactly the one tile landed on.
        for (const auto& [tile, level] : before["tiles"].items()) {
            EXPECT_EQ(after["tiles"].value(tile, -1), level.get<int>()) << tile;
        }
        const bool acquired =
            std::find(answered.begin(), answered.end(), "Tile Acquired") != answered.end();
        EXPECT_EQ(after["tiles"].size(), before["tiles"].size() + (acquired ? 1 : 0));
        EXPECT_FALSE(after["inJail"].get<bool>());
        return answered;
    }

    // Plays seed 8 to the chance tile on its third turn and spins the wheel; true once the wheel
    // has stopped on a prize.
    bool PlayToChance() {
        StartNewPlayer(CHANCE_SEED);
        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn + 1));
            const std::vector<std::string> played = PlayTurn();
            if (std::find(played.begin(), played.end(), "Chance Info View") != played.end()) {
                EXPECT_EQ(turn, 2);
                EXPECT_EQ(played, (std::vector<std::string>{"Chance Landed", "Chance Info View"}));
                return shots_.count("chance-wheel") == 1 &&
                       session_->Popups() == std::vector<std::string>{"Chance Prize"};
            }
        }
        return false;
    }

    std::set<std::string> shots_;
};

TEST_F(FiveTurnsDriverTest, ANewPlayerPlaysFiveTurnsAnsweringEveryLandingByClicks) {
    StartNewPlayer(ACQUIRING_SEED);
    ASSERT_GE(State()["rolls"].get<int>(), TURNS);
    Screenshot("board");
    std::multiset<std::string> seen;
    for (int turn = 0; turn < TURNS; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        const std::vector<std::string> answered = PlayTurn();
        seen.insert(answered.begin(), answered.end());
    }
    EXPECT_GE(seen.count("Tile Acquired"), 3u) << "seed 7 acquires on most of its landings";
    EXPECT_EQ(seen.count("Tile Acquired"), State()["tiles"].size());
    EXPECT_EQ(seen.count("Tile Journey"), seen.count("Tile Acquired"));
    EXPECT_EQ(State()["rolls"], 5);
    for (const char* shot : {"board", "journey"}) {
        EXPECT_EQ(shots_.count(shot), 1u) << shot;
    }
}

TEST_F(FiveTurnsDriverTest, AChanceLandingSpinsTheWheelAndItsPrizeIsClaimed) {
    ASSERT_TRUE(PlayToChance());
    // The wheel stopped on money for this seed: claiming credits between 20 and 200 once.
    const json before = State();
    EXPECT_EQ(session_->FindName("Prize Text")["text"], "Quorvale$");
    for (int claims = 0; claims < 3 && !session_->Popups().empty(); ++claims) {
        ClickPopup("Chance Prize");
    }
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{});
    const int gained = State()["money"].get<int>() - before["money"].get<int>();
    EXPECT_GE(gained, 20);
    EXPECT_LE(gained, 200);
    EXPECT_EQ(State()["rolls"], before["rolls"]);
    EXPECT_EQ(State()["tiles"], before["tiles"]);
}

// Claiming the prize ends the chance flow: the money is credited once, the popup goes, and
// the board takes its turns again.
TEST_F(FiveTurnsDriverTest, AfterTheChancePrizeOneClaimReturnsTheBoardToIdle) {
    ASSERT_TRUE(PlayToChance());
    const int money = State()["money"];
    // A player taps once the popup has finished sliding in.
    Expect(session_->Advance(1.0));
    ClickPopup("Chance Prize");
    EXPECT_GT(State()["money"].get<int>(), money);
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{});
    Expect(session_->Advance(2.0));
    EXPECT_EQ(State()["state"], "IDLE");
    EXPECT_TRUE(session_->FindName("Roll Dice")["active"].get<bool>());
}

}  // namespace
