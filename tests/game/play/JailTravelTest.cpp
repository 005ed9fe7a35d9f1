// The go-to-jail corner and the fast walk to the jail, leaving jail by a ride, travel to every
// partner board and back, and the fast walk to the start tile.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

using Enumerations::CustomEventEnum;
using Enumerations::GameState;

// Adds nothing to BoardScene itself; it gives these tests their own suite name and serves as the
// base of the parameterised TravelTest.
class JailTravelTest : public BoardScene {};

// The ring has 36 tiles with a corner every nine, so a roll of 2 from tile 25 ends on corner 27,
// and the jail is corner 9. The fast walk crosses the owned tile 28 and then tile 0, which is why
// the test later expects neither rent nor a banner.
TEST_F(JailTravelTest, GoToJailCornerWalksFastToTheJailWithoutPassingRules) {
    Own("main", 28, 1);  // "G1", on the way to the jail
    PlaceToken(25);
    Roll(1, 1);  // passes F7 (26), lands on J1 (27)
    ASSERT_TRUE(AdvanceUntil([&] { return front.Count("sound Effects/Landing_in_Jail") == 1; }));
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::LAND_TILE, false).front(),
              (EventData{{"tile_category", "CORNER"},
                         {"tile_slug", MainTile(27).tileName},
                         {"zone_slug", "main"}}));
    // The record is checked before the wait for IDLE: it already holds the jail location when the
    // landing sound plays, while the token reaches tile 9 only after the fast walk.
    EXPECT_TRUE(record().ij);
    EXPECT_EQ(record().bLoc[0], 9);
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::IDLE; }, 5.0));
    EXPECT_EQ(token().currentTile.Get(), &MainTile(9));
    // 2 normal steps, then 9 - 27 + 36 = 18 fast ones; no rent on the way.
    EXPECT_EQ(front.Count("sound Effects/Token_Movement"), 20u);
    EXPECT_TRUE(front.banners().empty());
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::GOES_JAIL, false),
              (std::vector<EventData>{{{"zone_slug", "main"}}}));
    // IDLE in jail shows the jail view; the roll button still comes back.
    EXPECT_TRUE(objects.jailUI->activeSelf());
    EXPECT_TRUE(objects.diceBtn->activeSelf());
    EXPECT_FALSE(token().onTheWayToJail);
    // The order is compared whole, so an extra state on the way, such as PASSBY or CONTENT, would
    // fail the test.
    EXPECT_EQ(StateOrder(), (std::vector<GameState>{GameState::DICE, GameState::PLAYERMOVE,
                                                    GameState::LANDING, GameState::IDLE}));
}

// From tile 30 the way to the jail runs over the end of the ring: 9 - 30 + 36 = 15 steps, each
// with one movement sound.
TEST_F(JailTravelTest, FastWalkCountsRoundTheRing) {
    PlaceToken(30);
    objects.player->MoveToJail();
    // MoveToJail is called here without a roll or a landing, so the end of the walk is read from
    // the token's flag, not from a change of state.
    ASSERT_TRUE(AdvanceUntil([&] { return !token().onTheWayToJail; }, 5.0));
    EXPECT_EQ(front.Count("sound Effects/Token_Movement"), 15u);
    EXPECT_EQ(token().currentTile.Get(), &MainTile(9));
}

// A roll of 2 from tile 7 stops on tile 9, the same tile the go-to-jail corner sends the token to,
// but no jail view opens and nothing is reported.
TEST_F(JailTravelTest, LandingOnTheJailByARollOnlyEntersIdle) {
    PlaceToken(7);
    Roll(1, 1);
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::IDLE; }));
    EXPECT_FALSE(record().ij);
    EXPECT_FALSE(objects.jailUI->activeSelf());
    EXPECT_TRUE(front.ReportsOf(CustomEventEnum::GOES_JAIL, false).empty());
}

TEST_F(JailTravelTest, ARideLeavesJailForAnotherBoard) {
    objects.player->SetInJail(true);
    objects.boards->DisplayInJailOption();
    // Drops what was reported while the jail was being set up, so the lists below hold only what
    // the ride itself reports.
    front.ClearReports();
    objects.boards->GoToNewBoardUsingRide("heritage");
    EXPECT_FALSE(record().ij);
    EXPECT_FALSE(objects.jailUI->activeSelf());
    EXPECT_TRUE(objects.diceBtn->activeSelf());
    EXPECT_EQ(inv().ridesBalance(), 0);
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::EXIT_JAIL, false),
              (std::vector<EventData>{{{"zone_slug", "heritage"}}}));
    // One ride gives two USE_RIDE reports in this order: the first names the destination, the
    // second carries no data.
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::USE_RIDE, false),
              (std::vector<EventData>{{{"zone_slug", "heritage"}}, {}}));
    EXPECT_EQ(front.Count("sound Effects/Ride_on_use"), 1u);
    EXPECT_EQ(PopupLabels(),
              std::vector<std::string>{"You are now in Heritage Explorer <sprite index=0>"});

    // Without a ride nothing happens.
    front.ClearReports();
    // The balance is 0 after the first trip, so this call must leave the board as it is and report
    // nothing.
    objects.boards->GoToNewBoardUsingRide("art");
    EXPECT_EQ(record().cBrd, "heritage");
    EXPECT_TRUE(front.reports().empty());
}

// One partner board: the slug used to travel there, which also names the test, and the name shown
// to the player.
struct TravelCase {
    const char* slug;
    const char* fullName;
};

class TravelTest : public JailTravelTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(TravelTest, TravelsToThePartnerBoardAndBack) {
    const std::string slug = GetParam().slug;
    // Tile 13 is neither a corner nor the start, so finding the token there again at the end shows
    // that the trip kept the main board's location.
    PlaceToken(13);
    objects.boards->GoToNewBoardUsingRide(slug);
    QuorvaleBoard& board = Board(slug);
    EXPECT_EQ(record().cBrd, slug);
    EXPECT_EQ(objects.boards->GetActiveBoard(), &board.gameObject());
    EXPECT_FALSE(objects.mainBoard->gameObject().activeSelf());
    EXPECT_FALSE(objects.centerPiece->activeSelf());
    EXPECT_FLOAT_EQ(objects.diceCam->transform().position().y, 8.5f);
    EXPECT_FLOAT_EQ(objects.dice->transform().position().y, 7.22f);
    EXPECT_EQ(token().transform().parent(), &board.transform());
    // The board is built on arrival; the token stands on its stored tile (none yet: tile 0).
    ASSERT_EQ(board.BoardTileList().size(), 16u);
    EXPECT_EQ(token().currentTile.Get(), board.GetTileById(0));
    EXPECT_EQ(board.GetTileById(5)->gameObject().name(), board.GetTileById(5)->tileId);
    EXPECT_EQ(objects.boards->GetCurrentBoardFullName(), GetParam().fullName);

    // One die on a partner board: the walk starts 4.1 s after the roll.
    inv().Increment(Enumerations::ResourceType::RIDES);
    const double start = Now();
    Roll(3, 0);
    EXPECT_EQ(objects.dice->d2_currentFace, 0);
    EXPECT_EQ(front.Count("sound Effects/Dice_Roll"), 1u);
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::PLAYERMOVE; }, 6.0));
    // The state is only looked at between frames, so the change may be seen up to one frame of
    // 1/60 s late.
    EXPECT_NEAR(Now() - start, 4.1, 1.0 / 60 + 1e-9);
    ASSERT_TRUE(AdvanceUntil([&] { return token().currentTile.Get() == board.GetTileById(3); }));
    // bLoc holds one location per board; BoardIndex turns the slug into its slot.
    EXPECT_EQ(record().bLoc[static_cast<std::size_t>(PlayerData::BoardIndex(slug))], 3);
    // Land on the chance tile; close its popup and info, back to the main board.
    Advance(0.5);
    // Each call closes one popup and the loop ends when none is left, so the number of popups does
    // not matter.
    while (front.HidePopup()) {
    }
    front.HideView("UIDump", "Chance/Info");
    front.CloseTileScreens();
    objects.boards->GoToNewBoardUsingRide("main");
    EXPECT_TRUE(objects.mainBoard->gameObject().activeSelf());
    EXPECT_FALSE(board.gameObject().activeSelf());
    EXPECT_TRUE(objects.centerPiece->activeSelf());
    EXPECT_FLOAT_EQ(objects.diceCam->transform().position().y, 14.5f);
    EXPECT_EQ(token().currentTile.Get(), &MainTile(13));
}

// The slug becomes the end of each test's name. GoogleTest accepts only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Boards, TravelTest,
                         ::testing::Values(TravelCase{"flavour", "Flavour District"},
                                           TravelCase{"heritage", "Heritage Explorer"},
                                           TravelCase{"diviruz", "DiviRuz"},
                                           TravelCase{"art", "Arts House"}),
                         [](const auto& p) { return std::string(p.param.slug); });

TEST_F(JailTravelTest, RandomTravelSkipsTheActiveBoardAndArrivesAfterTheThirdCorner) {
    objects.boards->GoToNewBoard("art", false);
    // Fixed seeds draw the same boards on every run. Each round ends back on art, so art is the
    // board to be skipped every time.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Shared().Seed(seed);
        objects.boards->GoToRandBoard();
        EXPECT_NE(record().cBrd, "art");
        QuorvaleBoard& board = Board(record().cBrd);
        // With five tiles to a side the corners are 0, 4, 8 and 12, and 2 * 5 - 1 = 9 is the tile
        // just after the third.
        EXPECT_EQ(token().currentTile.Get(), board.GetTileById(2 * board.sideLength - 1));
        objects.boards->GoToNewBoard("art", false);
    }
}

// From tile 16 the start tile is 36 - 16 = 20 steps away. The balance is read only after the popup
// is hidden and the banners have finished.
TEST_F(JailTravelTest, TheStartTilePrizeWalksFastToGoAndPays) {
    PlaceToken(16);
    objects.player->MoveToGO();
    ASSERT_TRUE(AdvanceUntil([&] { return front.VisiblePopup() == "Passed GO"; }, 5.0));
    EXPECT_EQ(front.Count("sound Effects/Token_Movement"), 20u);
    EXPECT_EQ(state(), GameState::IDLE);
    front.HidePopup();
    front.FinishBanners();
    EXPECT_EQ(inv().moneyBalance(), 7000);
    EXPECT_EQ(record().bLoc[0], 0);
}

}  // namespace
}  // namespace boardtest
