// A returning player's start of the board scene through the real game binary, frame by frame:
// the snapshot names no turn state and a press on the roll button meets the loading fader until
// the record and the economy are in; the first IDLE it reports is a board whose roll button
// takes the roll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/driver/DriverTestBase.h"

namespace {

using driver_tests::DriverSession;
using nlohmann::json;

constexpr const char* ROLL_BUTTON = "Board UI/Board HUD/Roll Dice";

class StartupDriverTest : public driver_tests::DriverTestBase {
protected:
    StartupDriverTest() : DriverTestBase("quorvale-startup") {
        // An earlier run made the player, chose a token and closed the tutorial.
        DriverSession first("MainGameBoard", folder_);
        first.Advance(1.0);
        first.ClickName("dog");
        first.Advance(0.6);
        first.ClickName("Confirm");
        first.Advance(1.0);
        first.ClickName("Close Tutorial");
        first.Advance(0.6);
        EXPECT_EQ(first.ExitCode(), 0);
    }
};

TEST_F(StartupDriverTest, AReturningPlayersFirstIdleIsABoardThatRolls) {
    DriverSession session("MainGameBoard", folder_);
    auto state = [&session] { return session.Send({{"cmd", "state"}}); };
    ASSERT_TRUE(session.Send({{"cmd", "frames"}, {"n", 1}}).value("ok", false));
    json answer = state();
    EXPECT_TRUE(answer["state"].is_null()) << answer.dump();
    const json loadingClick = session.Send({{"cmd", "click"}, {"path", ROLL_BUTTON}});
    EXPECT_EQ(loadingClick["hit"], "Board UI/Loading Fader") << loadingClick.dump();

    int frames = 0;
    for (answer = state(); answer["state"].is_null() && frames < 120; answer = state()) {
        ASSERT_TRUE(session.Send({{"cmd", "frames"}, {"n", 1}}).value("ok", false));
        ++frames;
    }
    ASSERT_EQ(answer["state"], "IDLE") << answer.dump();
    EXPECT_FALSE(answer["playerId"].is_null());
    EXPECT_EQ(answer["activeToken"], "dog");
    EXPECT_EQ(answer["location"][0], -1) << "the click while loading took no roll";
    const int rolls = answer["rolls"];

    const json click = session.Send({{"cmd", "click"}, {"path", ROLL_BUTTON}});
    EXPECT_EQ(click["hit"], ROLL_BUTTON) << click.dump();
    answer = state();
    EXPECT_EQ(answer["state"], "DICE");
    EXPECT_EQ(answer["rolls"], rolls - 1);
    EXPECT_EQ(session.ExitCode(), 0);
}

}  // namespace
