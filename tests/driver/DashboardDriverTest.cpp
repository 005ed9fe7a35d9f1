// The dashboard played through the real game binary as a player would: it opens from the
// bottom bar with every entry sliding in, switches between the main board and the four zones,
// filters the main page, buys a tile from its journey without landing on it (the entry then
// offers the upgrade), comes back, and changes the token, which the board then wears.
#include <gtest/gtest.h>

#include <string>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

const std::string DASH = "Board UI/Views/Dashboard View";
const std::string PAGES = DASH + "/Pages";
const std::string FIRST_FOOD = PAGES + "/Main Page/Content/List/Food Tiles/Dash Tile";
const std::string FIRST_SPACES = PAGES + "/Main Page/Content/List/Spaces Tiles/Dash Tile";

class DashboardDriverTest : public driver_tests::DriverTestBase {
protected:
    DashboardDriverTest() : DriverTestBase("quorvale-dashboard") {}

    json Find(const std::string& path) {
        const json answer = session_->Send({{"cmd", "find"}, {"path", path}});
        return answer.value("node", json());
    }
    bool Shown(const std::string& path) {
        const json node = Find(path);
        return node.value("active", false) && node.value("visible", true);
    }
    std::string Text(const std::string& path) { return Find(path).value("text", std::string()); }
    json ViewStack() { return State()["viewStack"]; }
};

TEST_F(DashboardDriverTest, APlayerBrowsesBuysFromTheDashboardAndChangesTheToken) {
    StartNewPlayer(7);
    ASSERT_EQ(ClickPath("Board UI/Bottom Bar/Dashboard", 0.05), "Board UI/Bottom Bar/Dashboard");
    // On its way in, the first entry is still short of its place; then it settles.
    const float movingX = Find(FIRST_FOOD + "/Card")["rect"]["x"].get<float>();
    Screenshot("dashboard-01-opening");
    Expect(session_->Advance(1.5));
    const float restingX = Find(FIRST_FOOD + "/Card")["rect"]["x"].get<float>();
    EXPECT_GT(movingX, restingX + 1) << "the entries slide in";
    EXPECT_EQ(State()["screen"], "EXPDASH");
    EXPECT_EQ(Text(DASH + "/Wallet Row/Money"), "Q$ 5000");
    EXPECT_EQ(Text(FIRST_FOOD + "/Card/Status/Status Text"), "ACQUIRE Q$1500");
    EXPECT_EQ(Text(FIRST_FOOD + "/Card/Level"), "L0");
    EXPECT_TRUE(Find(FIRST_FOOD + "/Card/Dimmed")["active"].get<bool>());
    Screenshot("dashboard-02-main");

    // The zones, one tab each: the page shows with its header and locked reward.
    for (const char* zone : {"Flavour", "Heritage", "DiviRuz", "Arts"}) {
        SCOPED_TRACE(zone);
        ClickPath(DASH + "/Tabs/Tab " + std::string(zone), 1.0);
        const std::string page = PAGES + "/" + zone + " Page";
        EXPECT_TRUE(Shown(page));
        EXPECT_FALSE(Shown(PAGES + "/Main Page"));
        EXPECT_EQ(Text(page + "/Zone Header"),
                  "Acquire all tiles in this zone to unlock your reward!");
        EXPECT_EQ(Text(page + "/Content/List/Zone Tiles/Dash Tile/Card/Status/Status Text"),
                  "ACQUIRE");
    }
    Screenshot("dashboard-03-zone");

    // The main page filtered to its spaces tiles.
    ClickPath(DASH + "/Tabs/Tab Main", 1.0);
    ClickPath(PAGES + "/Main Page/Filter/Filter Spaces", 1.0);
    EXPECT_FALSE(Find(PAGES + "/Main Page/Content/List/Food Header")["active"].get<bool>());
    EXPECT_TRUE(Find(PAGES + "/Main Page/Content/List/Spaces Header")["active"].get<bool>());
    Screenshot("dashboard-04-filtered");

    // A tile bought from its journey, opened from the dashboard, never landed on.
    const std::string tileName = Text(FIRST_SPACES + "/Card/Name");
    ASSERT_EQ(ClickPath(FIRST_SPACES + "/Card", 1.0), FIRST_SPACES + "/Card");
    EXPECT_EQ(ViewStack(), json::array({"Dashboard", "Tile Journey"}));
    EXPECT_TRUE(Find("Board UI/Top Bar/Back")["active"].get<bool>());
    EXPECT_EQ(Text("Board UI/Top Bar/Header Text"), "L0");
    Screenshot("dashboard-05-journey");
    Click("Journey Item 0");
    ClickPopup("Pay Acquisition Fee", 1, 1.5);
    ClickPopup("Tile Acquired Paid", 0, 1.5);
    EXPECT_EQ(State()["money"], 3500);
    while (ViewStack().back() != "Dashboard") {
        ClickPath("Board UI/Top Bar/Back", 0.6);
    }
    Expect(session_->Advance(0.6));
    EXPECT_EQ(Text(FIRST_SPACES + "/Card/Name"), tileName);
    EXPECT_EQ(Text(FIRST_SPACES + "/Card/Level"), "L1");
    EXPECT_EQ(Text(FIRST_SPACES + "/Card/Status/Status Text").rfind("UPGRADE Q$", 0), 0u);
    EXPECT_FALSE(Find(FIRST_SPACES + "/Card/Dimmed")["active"].get<bool>());
    EXPECT_EQ(Text(DASH + "/Wallet Row/Money"), "Q$ 3500");
    Screenshot("dashboard-06-after-buying");

    // The token changed from the dashboard, worn on the board afterwards.
    ClickPath(DASH + "/Wallet Row/Change Token", 1.0);
    EXPECT_EQ(ViewStack(), json::array({"Dashboard", "Token Select"}));
    Screenshot("dashboard-07-token-choice");
    Click("ship");
    ClickPopup("Confirm Token Pick", 0, 1.0);
    EXPECT_EQ(State()["activeToken"], "ship");
    EXPECT_EQ(ViewStack(), json::array({"Dashboard"}));
    ClickPath(DASH + "/Header Row/Back", 1.0);
    EXPECT_EQ(State()["state"], "IDLE");
    Screenshot("dashboard-08-board-new-token");
}

}  // namespace
