// A scene the game does not have, loaded after the board through the driver: the app draws its
// world, the driver presses its objects through its world view and answers its `state`, all
// from the scene's own hooks; the board's hooks went with the board.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/driver/DriverTestBase.h"
#include "tests/driver/PngPixels.h"
#include "tests/driver/TestScenes.h"

namespace driver_tests {
namespace {

using json = nlohmann::json;
namespace e2 = empty2;

class SceneHooksDriverTest : public DriverTestBase {
protected:
    SceneHooksDriverTest() : DriverTestBase("scene-hooks") {}
};

TEST_F(SceneHooksDriverTest, ASceneLoadedAfterTheBoardDrawsPressesAndAnswersThroughItsOwnHooks) {
    Open("MainGameBoard", 7, QUORVALE_TEST_SCENES_BINARY);
    Expect(session_->Advance(1.0));
    const json board = State();
    ASSERT_EQ(board["scene"], "MainGameBoard");
    EXPECT_TRUE(board["playerId"].is_string()) << board.dump();
    Screenshot("board");
    const auto boardPanel = PngPixel(folder_ / "board.png", static_cast<int>(e2::PANEL_X) + 10,
                                     static_cast<int>(e2::PANEL_Y) + 10);

    const json loaded = session_->Send({{"cmd", "load"}, {"scene", e2::SCENE}});
    Expect(loaded);
    EXPECT_EQ(loaded["scene"], e2::SCENE);
    Expect(session_->Advance(0.5));

    const json state = State();
    EXPECT_EQ(state["scene"], e2::SCENE);
    EXPECT_EQ(state["state"], e2::STATE);
    EXPECT_EQ(state["screen"], e2::SCREEN);
    EXPECT_GT(state["framesDrawn"].get<int>(), 0);
    // The board's fields are gone with the board.
    EXPECT_TRUE(state["rolls"].is_null()) << state.dump();
    EXPECT_TRUE(state["playerId"].is_null()) << state.dump();
    EXPECT_TRUE(state["viewStack"].is_null()) << state.dump();

    Screenshot("empty2");
    const auto shot = folder_ / "empty2.png";
    EXPECT_EQ(PngPixel(shot, static_cast<int>(e2::PANEL_X + e2::PANEL_W / 2),
                       static_cast<int>(e2::PANEL_Y + e2::PANEL_H / 2)),
              e2::PANEL);
    EXPECT_EQ(
        PngPixel(shot, static_cast<int>(e2::PANEL_X) + 10, static_cast<int>(e2::PANEL_Y) + 10),
        e2::PANEL);
    EXPECT_NE(boardPanel, e2::PANEL);
    EXPECT_EQ(PngPixel(shot, 20, 900), e2::BACKGROUND);
    EXPECT_EQ(PngPixel(shot, static_cast<int>(e2::PANEL_X + e2::PANEL_W) + 5,
                       static_cast<int>(e2::PANEL_Y) + 10),
              e2::BACKGROUND);

    // A scene object is pressed where the scene's world view puts it.
    const json click = session_->ClickName(e2::MARKER);
    Expect(click);
    EXPECT_FLOAT_EQ(click["x"].get<float>(), e2::MARKER_X);
    EXPECT_FLOAT_EQ(click["y"].get<float>(), e2::MARKER_Y);

    // Back on the board, the board's hooks answer again.
    Expect(session_->Send({{"cmd", "load"}, {"scene", "MainGameBoard"}}));
    Expect(session_->Advance(1.0));
    const json again = State();
    EXPECT_EQ(again["scene"], "MainGameBoard");
    EXPECT_TRUE(again["state"].is_null() || again["state"] != e2::STATE) << again.dump();
    EXPECT_EQ(again["playerId"], board["playerId"]);
    EXPECT_FALSE(again.contains("framesDrawn")) << again.dump();
}

TEST_F(SceneHooksDriverTest, LoadingASceneNobodyRegisteredIsAnErrorNamingIt) {
    Open("MainGameBoard", 7, QUORVALE_TEST_SCENES_BINARY);
    const json answer = session_->Send({{"cmd", "load"}, {"scene", "Empty3"}});
    EXPECT_FALSE(answer.value("ok", true));
    EXPECT_EQ(answer.value("error", ""), "no scene named \"Empty3\"");
    EXPECT_EQ(State()["scene"], "MainGameBoard");
}

}  // namespace
}  // namespace driver_tests
