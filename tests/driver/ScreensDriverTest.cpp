// The board scene's screens as a player reaches them by taps, each caught in a screenshot: the
// token choice (its grids scaled to the screen, its popup about tokens) and the tutorial's pages,
// the board at rest and mid-walk, a tap on a board tile opening its journey, the journey at every
// level with its fee popups, the rides screen and a partner board (the chance screens are caught by
// the five-turn test, the jail view by the jail test). Each screenshot must be a whole portrait
// frame, and the snapshot must agree with the screen it shows. With $QUORVALE_KEEP_SHOTS naming a
// folder, the pictures are copied there for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"
#include "tests/driver/PngPixels.h"

namespace {

using nlohmann::json;

constexpr int WALKING_SEED = 7;  // lands on a partner's tile on its second roll
constexpr int PUSHED_MONEY = 20000;

class ScreensDriverTest : public driver_tests::DriverTestBase {
protected:
    ScreensDriverTest() : DriverTestBase("quorvale-screens") {}

    // The game's data folder, as the session sets it.
    std::filesystem::path Data() const { return folder_ / "data"; }
    json ViewStack() { return State()["viewStack"]; }
    json Node(const std::string& path) {
        const json answer = session_->Send({{"cmd", "find"}, {"path", path}});
        EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
        return answer.contains("node") ? answer["node"] : json::object();
    }
    // The text of a label of a notice popup on screen ("Title", "Body", "Detail").
    std::string PopupText(const std::string& popup, const std::string& label) {
        return Node("Popups/" + popup + "/Panel/" + label).value("text", "");
    }

    // Rolls and runs the walk until it opens a popup, a view or the chance screen, or ends.
    // `i > 0`: the roll itself has not left IDLE on the first look.
    void RollAndWalk() {
        Click("Roll Dice", 0.2);
        for (int i = 0; i < 60; ++i) {
            const json state = State();
            if (state["state"] == "IDLE" && i > 0 && state["popups"].empty() &&
                state["viewStack"].empty()) {
                return;
            }
            if (!state["popups"].empty() || !state["viewStack"].empty() ||
                state["inJail"] == true || Active("Chance Info View")) {
                // A player taps once what opened has finished coming in.
                Expect(session_->Advance(1.0));
                return;
            }
            Expect(session_->Advance(0.5));
        }
        FAIL() << "the walk never ended: " << State().dump();
    }
    // Answers the landing of a turn that opened nothing a test looks at.
    void FinishTurn() {
        for (int step = 0; step < 10; ++step) {
            const json state = State();
            if (state["state"] == "IDLE" && state["popups"].empty() && state["viewStack"].empty()) {
                return;
            }
            if (!CloseWhatIsOpen(state)) {
                Expect(session_->Advance(0.5));
            }
        }
        FAIL() << "the turn never returned to the board: " << State().dump();
    }

    // Two touches that begin at `a` and `b` and move `outA` and `outB` pixels outwards
    // (inwards when negative) along x in two steps, then lift.
    void Pinch(std::array<double, 2> a, std::array<double, 2> b, double outA, double outB) {
        auto touch = [&](int id, const char* phase, double x, double y) {
            Expect(session_->Send(
                {{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", x}, {"y", y}}));
        };
        touch(1, "began", a[0], a[1]);
        touch(2, "began", b[0], b[1]);
        Expect(session_->Advance(0.05));
        for (int step = 1; step <= 2; ++step) {
            touch(1, "moved", a[0] - outA * step / 2, a[1]);
            touch(2, "moved", b[0] + outB * step / 2, b[1]);
            Expect(session_->Advance(0.05));
        }
        touch(1, "ended", a[0] - outA, a[1]);
        touch(2, "ended", b[0] + outB, b[1]);
        Expect(session_->Advance(0.5));
    }

    // Answers the open quiz with its first option, then closes it.
    void AnswerQuiz(const std::string& shot) {
        const std::vector<std::string> popups = session_->Popups();
        ASSERT_EQ(popups.size(), 1u);
        ASSERT_EQ(popups[0].rfind("Quiz_Size", 0), 0u) << popups[0];
        Click("Option 1", 1.0);
        Screenshot(shot);
        ClickPopup(popups[0], 0);
    }
    // Pays the upgrade step at `item` of the journey and acknowledges it.
    void PayUpgrade(const std::string& item, const std::string& shot) {
        Click(item, 1.0);
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Pay Upgrade Fee"});
        if (!shot.empty()) {
            Screenshot(shot);
        }
        // The upgrade popup comes in with a burst of confetti and names the tile and the rent.
        ClickPopup("Pay Upgrade Fee", 1, 0.1);
        Expect(session_->Advance(0.35));
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Tile Upgraded"});
        // Other popups made at the start carry confetti of their own: this popup's, by path.
        const auto confetti = [this](const std::string& part) {
            return session_->Send(
                {{"cmd", "find"}, {"path", "Popups/Tile Upgraded/Celebration" + part}})["node"];
        };
        EXPECT_EQ(confetti("")["active"], true);
        EXPECT_EQ(confetti("/Piece 1")["active"], true) << "the confetti is flying";
        EXPECT_NE(PopupText("Tile Upgraded", "Body").find("Copper Pot Bakery is now a "),
                  std::string::npos);
        EXPECT_EQ(PopupText("Tile Upgraded", "Detail").rfind("Rent Q$", 0), 0u);
        if (!shot.empty()) {
            Screenshot(shot + "-celebration");
        }
        Expect(session_->Advance(1.5));
        EXPECT_EQ(confetti("/Piece 1")["active"], false) << "the confetti is over";
        ClickPopup("Tile Upgraded", 0);
    }
};

TEST_F(ScreensDriverTest, TheFirstTokenChoiceTheTutorialAndTheBoardAtRestAndWalking) {
    Open("MainGameBoard", WALKING_SEED);
    Expect(session_->Advance(1.0));
    EXPECT_TRUE(Active("Token Select View"));
    Screenshot("01-token-choice");
    Click("dog");
    Click("Confirm", 1.0);
    EXPECT_EQ(State()["state"], "TUTORIAL");
    for (int page = 1; page <= 3; ++page) {
        Screenshot("02-tutorial-" + std::to_string(page));
        Click("Next");
    }
    Expect(session_->Advance(0.5));
    json state = State();
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_EQ(state["activeToken"], "dog");
    Screenshot("03-board-default");

    // Two fingers spread apart zoom in on the board; the names still fit (looked at in the
    // picture), and the camera comes down towards the board.
    const double height = session_->FindName("Main Camera")["position"][1];
    Pinch({200, 400}, {340, 400}, 60, 60);
    EXPECT_LT(session_->FindName("Main Camera")["position"][1].get<double>(), height - 1.0);
    Screenshot("03-board-zoomed");
    // Back out with one finger held still on a tile: a pinch is not a tap on that tile.
    Pinch({100, 640}, {440, 640}, 0, -120);
    EXPECT_NEAR(session_->FindName("Main Camera")["position"][1].get<double>(), height, 0.5);
    EXPECT_EQ(ViewStack(), json::array());

    // Mid-walk the camera follows the token.
    Click("Roll Dice", 0.2);
    Expect(session_->Advance(6.5));
    EXPECT_EQ(State()["state"], "PLAYERMOVE");
    Screenshot("04-board-mid-walk");
    Expect(session_->Advance(3.0));
    FinishTurn();

    // The rides screen from the button beside the rides balance.
    ASSERT_GT(State()["rides"].get<int>(), 0);
    Click("Add Rides");
    EXPECT_TRUE(Active("Book Ride"));
    Screenshot("12-rides");
    Click("Close Rides");
    EXPECT_FALSE(Active("Book Ride"));

    // A ride to a partner board: the camera shows the small board whole.
    Click("Add Rides");
    Click("UIToggle - flavour", 0.3);
    Click("Book Ride", 1.0);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"To Zone"});
    ClickPopup("To Zone", 0, 2.0);
    EXPECT_EQ(State()["board"], "flavour");
    Screenshot("16-partner-board");
}

// The token choice's grids are scaled to span the screen, their own padding keeping the page's
// margins, from the first frame of the page's slide in; scaled, they still leave the caption
// below and the bottom bar clear. Its "?" opens "About Tokens" by that popup's name.
TEST_F(ScreensDriverTest, TheTokenChoiceGridsSpanTheScreenAndItsQuestionMarkExplainsTokens) {
    Open("MainGameBoard", WALKING_SEED);
    Expect(session_->Advance(0.15));
    const json sliding = Node("Board UI/Views/Token Select View");
    ASSERT_GT(sliding["rect"]["y"].get<double>(), 50.0) << "the page is still coming in";
    EXPECT_NEAR(Node("Board UI/Views/Token Select View/Free Tokens")["rect"]["w"], 540.0, 0.5);
    Expect(session_->Advance(0.85));

    const std::string page = "Board UI/Views/Token Select View/";
    struct Grid {
        std::string name, firstInRow, lastInRow, lastEntry, below;
    };
    const Grid grids[] = {
        {"Free Tokens", "durian", "towel", "hat", page + "Premium Caption"},
        {"Premium Tokens", "pork floss bun", "chilli crab", "chope tissue", "Board UI/Bottom Bar"},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.name);
        const json grid = Node(page + g.name)["rect"];
        EXPECT_NEAR(grid["x"], 0.0, 0.5);
        EXPECT_NEAR(grid["w"], 540.0, 0.5);
        const json first = Node(page + g.name + "/" + g.firstInRow)["rect"];
        const json last = Node(page + g.name + "/" + g.lastInRow)["rect"];
        EXPECT_NEAR(first["x"], 24.0, 0.5) << "the page's left margin";
        EXPECT_NEAR(540.0 - (last["x"].get<double>() + last["w"].get<double>()), 24.0, 0.5)
            << "and its right margin";
        EXPECT_GT(first["w"].get<double>(), 100.0) << "entries drawn larger than laid out";
        const json end = Node(page + g.name + "/" + g.lastEntry)["rect"];
        EXPECT_LE(end["y"].get<double>() + end["h"].get<double>(),
                  Node(g.below)["rect"]["y"].get<double>())
            << "the scaled grid stays clear of what lies below it";
    }

    Click("Token Help");
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"About Tokens"});
    EXPECT_EQ(PopupText("About Tokens", "Title"), "About tokens");
    Screenshot("01-token-choice-about");
    ClickPopup("About Tokens");
    EXPECT_TRUE(session_->Popups().empty());
    EXPECT_TRUE(Active("Token Select View")) << "the first choice is still to be made";
}

TEST_F(ScreensDriverTest, TheJourneyAtEveryLevelWithItsQuizzesAndFees) {
    // A first visit makes the player; the backend then pushes money for the tile and its
    // upgrades.
    StartNewPlayer(WALKING_SEED);
    const std::string player = State()["playerId"];
    ASSERT_FALSE(player.empty());
    session_.reset();
    const std::string push = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                             (Data() / "backend.sqlite").string() + "' push --player " + player +
                             " --money " + std::to_string(PUSHED_MONEY) + " > /dev/null";
    ASSERT_EQ(std::system(push.c_str()), 0) << push;
    Open("MainGameBoard", WALKING_SEED);
    Expect(session_->Advance(1.5));  // the camera has flown to the token
    const int money = State()["money"];
    ASSERT_GE(money, PUSHED_MONEY);

    // A tap on a tile of the board (Copper Pot Bakery, pressed where the board draws it)
    // opens its journey at level 0; the player buys the tile.
    Expect(session_->ClickName("1F23"));
    Expect(session_->Advance(1.0));
    ASSERT_EQ(ViewStack(), json::array({"Tile Journey"}));
    EXPECT_TRUE(Active("Journey Item 0")) << "the acquire step of a tile not owned";
    Screenshot("05-journey-level-0");
    Click("Journey Item 0");
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Pay Acquisition Fee"});
    Screenshot("06-acquisition-fee");
    ClickPopup("Pay Acquisition Fee", 1, 1.5);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Tile Acquired Paid"});
    EXPECT_EQ(PopupText("Tile Acquired Paid", "Body"),
              "Copper Pot Bakery is yours: money well spent.");
    EXPECT_EQ(PopupText("Tile Acquired Paid", "Detail"), "Paid Q$1500");
    Screenshot("06-tile-bought");
    ClickPopup("Tile Acquired Paid", 0);
    ASSERT_EQ(State()["tiles"].size(), 1u);
    EXPECT_EQ(State()["tiles"].begin().value(), 1);
    Screenshot("07-journey-level-1");

    Click("Journey Item 1");
    Screenshot("08-content-level-1");
    ClickPath("Board UI/Views/L1 Content View/Close");
    Click("Journey Item 4");
    EXPECT_TRUE(Active("Journey Item 3")) << "the level's steps show once its content is seen";
    Click("Journey Item 2", 1.0);
    AnswerQuiz("09-quiz");
    PayUpgrade("Journey Item 3", "10-upgrade-fee");
    Screenshot("11-journey-level-2");
    const json tiles = State()["tiles"];
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles.begin().value(), 2);

    Click("Journey Item 4");
    ClickPath("Board UI/Views/Type-A L2 Content View/Close", 1.0);
    AnswerQuiz("11-quiz-level-2");
    PayUpgrade("Journey Item 6", "11-upgrade-to-level-3");
    EXPECT_EQ(State()["tiles"].begin().value(), 3);
    Screenshot("11-journey-level-3");
    Click("Journey Item 7");
    EXPECT_EQ(ViewStack(), json::array({"Tile Journey", "L3 Content"}));
    // The backend issued this partner's reward with a code of its own; the screen shows it.
    const json code = session_->FindName("Code Text");
    EXPECT_EQ(code["active"], true);
    EXPECT_FALSE(code["text"].get<std::string>().empty());
    Screenshot("11-content-level-3");
    EXPECT_EQ(State()["money"], money - 1500 - 2500 - 4000) << "the tile and two upgrades paid";

    // Walking past the hotel pays its rent: the banner names the tile and the amount, coins
    // fly from it to the wallet, and the wallet counts up to the new balance.
    ClickPath("Board UI/Views/L3 Content View/Close");
    Click("Close Journey");
    ASSERT_EQ(ViewStack(), json::array());
    const int before = State()["money"];
    Click("Roll Dice", 0.2);
    const std::string banner = "Board UI/Money Banners/Collect Hotel/Banner 1";
    bool shown = false;
    for (int i = 0; i < 240 && !shown; ++i) {
        Expect(session_->Advance(0.05));
        shown = Node(banner)["active"] == true;
    }
    ASSERT_TRUE(shown) << "the walk from the start passes the hotel three tiles on";
    Expect(session_->Advance(0.5));
    EXPECT_EQ(Node(banner + "/Caption")["text"], "Hotel rent: Copper Pot Bakery");
    EXPECT_EQ(Node(banner + "/Amount")["text"], "600");
    Screenshot("13-rent-banner");
    Expect(session_->Advance(0.7));
    EXPECT_EQ(Node("Board UI/Money Banners/Flying Coins/Coin 1")["active"], true)
        << "coins fly to the wallet";
    Screenshot("14-coins-flying");
    // The wallet counts through figures between the old balance and the new one.
    const std::string wallet = "Board UI/Top Bar/Main Game UI/Balances/Money/Value";
    std::vector<int> shownMoney;
    for (int i = 0; i < 65; ++i) {
        Expect(session_->Advance(1.0 / 60));
        shownMoney.push_back(std::stoi(Node(wallet)["text"].get<std::string>()));
    }
    EXPECT_EQ(shownMoney.back(), before + 600);
    EXPECT_TRUE(std::is_sorted(shownMoney.begin(), shownMoney.end()));
    EXPECT_TRUE(std::any_of(shownMoney.begin(), shownMoney.end(), [&](int m) {
        return m > before && m < before + 600;
    })) << "it counts up rather than jumping";
    EXPECT_EQ(State()["money"], before + 600);
}

TEST_F(ScreensDriverTest, EveryPartnerBoardWearsItsDistrictsColours) {
    // A first visit makes the player; the backend then pushes a fourth ride.
    StartNewPlayer(WALKING_SEED);
    const std::string player = State()["playerId"];
    session_.reset();
    const std::string push = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                             (Data() / "backend.sqlite").string() + "' push --player " + player +
                             " --rides 1 > /dev/null";
    ASSERT_EQ(std::system(push.c_str()), 0) << push;
    Open("MainGameBoard", WALKING_SEED);
    Expect(session_->Advance(1.5));
    ASSERT_GE(State()["rides"].get<int>(), 4);

    // The screen's corner under the top bar shows the board's background.
    const std::filesystem::path mainShot = folder_ / "board-main.png";
    Expect(session_->Send({{"cmd", "screenshot"}, {"file", mainShot.string()}}));
    const auto mainBackground = driver_tests::PngPixel(mainShot, 4, 110);
    ASSERT_TRUE(mainBackground.has_value());
    std::vector<unsigned> backgrounds{*mainBackground};
    for (const char* board : {"flavour", "heritage", "diviruz", "art"}) {
        SCOPED_TRACE(board);
        Click("Add Rides");
        Click(std::string("UIToggle - ") + board, 0.3);
        Click("Book Ride", 1.0);
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"To Zone"});
        ClickPopup("To Zone", 0, 2.0);
        ASSERT_EQ(State()["board"], board);
        const std::string shot = std::string("17-board-") + board;
        Screenshot(shot);
        const auto background = driver_tests::PngPixel(folder_ / (shot + ".png"), 4, 110);
        ASSERT_TRUE(background.has_value());
        EXPECT_EQ(std::count(backgrounds.begin(), backgrounds.end(), *background), 0)
            << "a background another board has";
        backgrounds.push_back(*background);
    }

    // A partner board rolls one die, in the middle of the tray.
    Click("Roll Dice", 1.2);
    ASSERT_EQ(State()["state"], "DICE");
    EXPECT_EQ(Node("Dice/Die1")["active"], true);
    EXPECT_EQ(Node("Dice/Die2")["active"], false);
    EXPECT_TRUE(Node("Dice/Die1")["animator"]["playing"].get<bool>());
    Screenshot("18-partner-board-roll");
}

// A player who buys every tile of a partner board is told so with a burst of confetti: the
// completion popup names the district and carries the celebration.
TEST_F(ScreensDriverTest, BuyingEveryTileOfADistrictCelebratesTheCompletedZone) {
    StartNewPlayer(WALKING_SEED);
    const std::string player = State()["playerId"];
    session_.reset();
    const std::string push = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                             (Data() / "backend.sqlite").string() + "' push --player " + player +
                             " --money " + std::to_string(PUSHED_MONEY) + " > /dev/null";
    ASSERT_EQ(std::system(push.c_str()), 0) << push;
    Open("MainGameBoard", WALKING_SEED);
    Expect(session_->Advance(1.5));
    Click("Add Rides");
    Click("UIToggle - flavour", 0.3);
    Click("Book Ride", 1.0);
    ClickPopup("To Zone", 0, 2.0);
    ASSERT_EQ(State()["board"], "flavour");

    // The district's ten tiles, each tapped on the board and bought on its journey.
    const char* const tiles[] = {"1FZ11", "1FZ22",  "2FZ35",  "2FZ46",  "2FZ57",
                                 "3FZ69", "3FZ710", "4FZ813", "4FZ914", "4FZ1015"};
    for (const char* tile : tiles) {
        SCOPED_TRACE(tile);
        for (int step = 0; step < 6 && CloseWhatIsOpen(State()); ++step) {
            Expect(session_->Advance(0.5));
        }
        Click(tile, 1.0);
        ASSERT_EQ(ViewStack(), json::array({"Tile Journey"}));
        Click("Journey Item 0", 1.0);
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Pay Acquisition Fee"});
        ClickPopup("Pay Acquisition Fee", 1, 1.5);
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Tile Acquired Paid"});
    }
    ClickPopup("Tile Acquired Paid", 0, 0.8);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Subzone Completion"});
    EXPECT_EQ(PopupText("Subzone Completion", "Body"), "Every tile of Flavour District is yours.");
    EXPECT_EQ(Node("Popups/Subzone Completion/Celebration")["active"], true);
    EXPECT_EQ(Node("Popups/Subzone Completion/Celebration/Piece 1")["active"], true)
        << "the confetti is flying";
    Screenshot("19-zone-complete");
    Expect(session_->Advance(1.5));
    EXPECT_EQ(Node("Popups/Subzone Completion/Celebration/Piece 1")["active"], false)
        << "the confetti is over";
    EXPECT_EQ(State()["money"].get<int>(), 5000 + PUSHED_MONEY - 10 * 1500);
}

}  // namespace
