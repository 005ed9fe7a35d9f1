// A jail landing played by clicks through the real game binary: seed 5 walks a new player onto
// the go-to-jail corner on its third turn, the token is sent to the jail corner and the jail
// view offers its three ways. Escaping closes the view and leaves the player in jail, rolling
// on; the next rest in jail shows the view again; a ride books the player out to another board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

constexpr int JAIL_SEED = 5;
constexpr int JAIL_TILE = 9;  // the jail corner "J2" of the main board
const std::string JAIL_VIEW = "Board UI/Views/In Jail View";
const std::string JAIL_RIDES = "Board UI/Jail Rides/Panel";

class JailDriverTest : public driver_tests::DriverTestBase {
protected:
    JailDriverTest() : DriverTestBase("quorvale-jail") {}

    json Find(const std::string& path) {
        const json answer = session_->Send({{"cmd", "find"}, {"path", path}});
        return answer.value("node", json());
    }
    bool JailViewShown() {
        const json view = Find(JAIL_VIEW);
        return view.value("visible", false) && view.value("active", false);
    }
    // The engine's analytics events named `name`, each as its data.
    std::vector<json> Analytics(const std::string& name) {
        std::vector<json> found;
        const json answer = session_->Send({{"cmd", "events"}, {"since", 0}});
        for (const json& e : answer["events"]) {
            if (e["kind"] == "analytics" && e["name"] == name) {
                found.push_back(e["data"]);
            }
        }
        return found;
    }

    // Answers what the walk and its landing open (popups by their first button, the journey
    // and content views by their close buttons) until the board rests in IDLE again.
    void FinishTurn() {
        for (int step = 0; step < 80; ++step) {
            const json state = State();
            if (CloseWhatIsOpen(state)) {
                continue;
            }
            Expect(session_->Advance(0.5));
            if (state["state"] == "IDLE") {
                return;  // after the short animation of the jail view the rest in jail shows
            }
        }
        FAIL() << "the turn never came back to IDLE: " << State().dump();
    }
    void Roll() {
        ASSERT_EQ(ClickPath("Board UI/Board HUD/Roll Dice", 0.2), "Board UI/Board HUD/Roll Dice");
        ASSERT_NE(State()["state"], "IDLE") << "the roll began a turn";
        FinishTurn();
    }
};

TEST_F(JailDriverTest, TheGoToJailCornerJailsThePlayerWhoEscapesRollsOnAndRidesOut) {
    StartNewPlayer(JAIL_SEED);
    int turns = 0;
    while (!State()["inJail"].get<bool>() && turns < 4) {
        SCOPED_TRACE("turn " + std::to_string(turns + 1));
        Roll();
        ++turns;
    }
    ASSERT_TRUE(State()["inJail"].get<bool>()) << State().dump();
    EXPECT_EQ(turns, 3) << "seed 5 reaches the go-to-jail corner on its third turn";

    // In jail: resting on the jail corner, the jail view up with its three ways out.
    json state = State();
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_EQ(state["board"], "main");
    EXPECT_EQ(state["location"][0], JAIL_TILE);
    EXPECT_EQ(Analytics("goes_jail"), (std::vector<json>{json{{"zone_slug", "main"}}}));
    EXPECT_TRUE(Analytics("exit_jail").empty());
    ASSERT_TRUE(JailViewShown());
    for (const char* button : {"Ride Now", "Go Store", "Escape"}) {
        EXPECT_EQ(Find(JAIL_VIEW + "/" + button)["active"], true) << button;
    }
    Screenshot("jail");
    const int rides = state["rides"];
    ASSERT_GE(rides, 1);
    EXPECT_EQ(Find(JAIL_VIEW + "/Ride Now")["interactable"], true);
    EXPECT_EQ(Find(JAIL_VIEW + "/Rides Remaining")["text"],
              "(" + std::to_string(rides) + " x Rides remaining)");

    // Escaping closes the view; the player stays in jail and can roll on.
    EXPECT_EQ(ClickPath(JAIL_VIEW + "/Escape"), JAIL_VIEW + "/Escape");
    EXPECT_FALSE(JailViewShown());
    state = State();
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_TRUE(state["inJail"].get<bool>());
    const int rolls = state["rolls"];
    {
        SCOPED_TRACE("the roll from jail");
        Roll();
    }
    state = State();
    EXPECT_EQ(state["rolls"], rolls - 1);
    EXPECT_NE(state["location"][0], JAIL_TILE) << "the token walked on from the jail";
    EXPECT_TRUE(state["inJail"].get<bool>()) << "only a ride takes the player out";
    EXPECT_TRUE(JailViewShown()) << "resting in jail shows the jail view again";

    // Riding out: the jail's rides screen books a ride to another board.
    EXPECT_EQ(ClickPath(JAIL_VIEW + "/Ride Now"), JAIL_VIEW + "/Ride Now");
    EXPECT_EQ(Find("Board UI/Jail Rides")["active"], true);
    ClickPath(JAIL_RIDES + "/Toggles/UIToggle - flavour");
    ASSERT_EQ(Find(JAIL_RIDES + "/Book Ride")["interactable"], true);
    ClickPath(JAIL_RIDES + "/Book Ride", 1.0);
    state = State();
    EXPECT_FALSE(state["inJail"].get<bool>());
    EXPECT_EQ(state["board"], "flavour");
    EXPECT_EQ(state["rides"], rides - 1);
    EXPECT_EQ(state["popups"], json::array({"To Zone"}));
    EXPECT_EQ(Analytics("exit_jail"), (std::vector<json>{json{{"zone_slug", "main"}}}));
    Expect(session_->Send({{"cmd", "click"}, {"popup", "To Zone"}, {"button", 0}}));
    Expect(session_->Advance(1.0));
    state = State();
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_EQ(state["popups"], json::array());
    EXPECT_FALSE(JailViewShown());
    EXPECT_EQ(Find("Board UI/Jail Rides")["active"], false);
    EXPECT_EQ(Find("Board UI/Board HUD/Roll Dice")["active"], true);
}

// The store is one way out of the jail view: it opens over the board with the jail view gone,
// and coming back to the board in jail shows the jail view again.
TEST_F(JailDriverTest, GoingToTheStoreFromJailClosesTheJailViewUntilTheBoardIsBack) {
    StartNewPlayer(JAIL_SEED);
    for (int turn = 0; turn < 4 && !State()["inJail"].get<bool>(); ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        Roll();
    }
    ASSERT_TRUE(State()["inJail"].get<bool>());
    ASSERT_TRUE(JailViewShown());

    EXPECT_EQ(ClickPath(JAIL_VIEW + "/Go Store"), JAIL_VIEW + "/Go Store");
    json state = State();
    EXPECT_EQ(state["screen"], "STORE");
    EXPECT_EQ(state["state"], "UI");
    EXPECT_FALSE(JailViewShown()) << "the jail view must not cover the store";

    Expect(session_->Send({{"cmd", "key"}, {"key", "escape"}}));
    Expect(session_->Advance(1.0));
    state = State();
    EXPECT_EQ(state["screen"], "MAIN");
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_TRUE(state["inJail"].get<bool>());
    EXPECT_TRUE(JailViewShown());
}

// In jail the bottom bar still opens its pages: each opens over the board with the jail view
// out of its way, and the view is back when the page has gone, the player still in jail.
TEST_F(JailDriverTest, APageOpenedInJailShowsWithoutTheJailViewWhichComesBackAfter) {
    StartNewPlayer(JAIL_SEED);
    for (int turn = 0; turn < 4 && !State()["inJail"].get<bool>(); ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        Roll();
    }
    ASSERT_TRUE(State()["inJail"].get<bool>());
    ASSERT_TRUE(JailViewShown());
    const std::pair<const char*, const char*> pages[] = {
        {"Friends", "Friends"}, {"Account", "Account Settings"}, {"Dashboard", "Dashboard"}};
    for (const auto& [button, page] : pages) {
        SCOPED_TRACE(button);
        EXPECT_EQ(ClickPath(std::string("Board UI/Bottom Bar/") + button, 1.0),
                  std::string("Board UI/Bottom Bar/") + button);
        json state = State();
        EXPECT_EQ(state["viewStack"], json::array({page}));
        EXPECT_FALSE(JailViewShown()) << "the jail view must not cover the page";
        Expect(session_->Send({{"cmd", "key"}, {"key", "escape"}}));
        Expect(session_->Advance(1.0));
        state = State();
        EXPECT_EQ(state["viewStack"], json::array());
        EXPECT_TRUE(state["inJail"].get<bool>());
        EXPECT_TRUE(JailViewShown()) << "back on the board in jail";
    }
}

}  // namespace
