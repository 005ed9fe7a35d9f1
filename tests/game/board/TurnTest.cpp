// One turn on the main board end to end, and the passing and landing rules along the way: the
// state order and its timing, the start tile's pay, rent by level, acquisitions by landing.
#include <gtest/gtest.h>

#include "game/board/CategoryTile.h"
#include "game/board/GoodTile.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

using Enumerations::CustomEventEnum;
using Enumerations::GameState;

class TurnTest : public BoardScene {};

TEST_F(TurnTest, FullTurnStatesTimingPassingRulesAndLanding) {
    PlaceToken(0);
    const double start = Now();
    Roll(3, 4);
    EXPECT_EQ(inv().rollsBalance(), 9);
    // The roll writes the destination before the token moves.
    EXPECT_EQ(record().bLoc[0], 7);
    ASSERT_EQ(front.ReportsOf(CustomEventEnum::ROLL_DICE, false).size(), 1u);
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::ROLL_DICE, false)[0],
              (EventData{{"roll_result", std::int64_t{7}}}));
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::ROLL_DICE, true).size(), 1u);
    EXPECT_EQ(state(), GameState::DICE);
    EXPECT_FALSE(front.rollButtonShown);
    EXPECT_TRUE(front.diceCamActive);
    EXPECT_FALSE(objects.centerPiece->activeSelf());

    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::LANDING; }, 10.0));
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0].state, GameState::DICE);
    EXPECT_EQ(states[1].state, GameState::PLAYERMOVE);
    // Two dice: the sound at 0 s and 0.3 s, the walk at 4.4 s (a frame at most later).
    const std::vector<double> diceSounds = front.TimesOf("sound Effects/Dice_Roll");
    ASSERT_EQ(diceSounds.size(), 2u);
    EXPECT_NEAR(diceSounds[1] - diceSounds[0], 0.3, 1.0 / 60 + 1e-9);
    EXPECT_GE(states[1].time - start, 4.4 - 1e-9);
    EXPECT_LE(states[1].time - start, 4.4 + 1.0 / 60 + 1e-9);
    EXPECT_TRUE(objects.centerPiece->activeSelf());
    EXPECT_FALSE(front.diceCamActive);
    EXPECT_FALSE(front.cameraTouch);
    EXPECT_TRUE(front.followingToken);

    // Seven steps of 0.35 s and a 0.05 s pause each, a frame or two of rounding per step.
    const std::vector<double> steps = front.TimesOf("sound Effects/Token_Movement");
    ASSERT_EQ(steps.size(), 7u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i] - steps[i - 1], 0.4 - 1e-9) << "step " << i;
        EXPECT_LE(steps[i] - steps[i - 1], 0.4 + 2.0 / 60 + 1e-9) << "step " << i;
    }
    EXPECT_EQ(token().currentTile.Get(), &MainTile(7));
    // Passing: unowned category tiles, a chance tile and a transport tile (one ride held)
    // change nothing and hold nothing.
    EXPECT_EQ(front.Count("popup Passed GO"), 0u);
    EXPECT_EQ(front.Count("popup Ride Added"), 0u);
    EXPECT_TRUE(front.banners().empty());
    EXPECT_EQ(inv().ridesBalance(), 1);
    EXPECT_EQ(inv().moneyBalance(), 5000);

    // Landing on the unowned partner tile "S1": free level 1, the popup, then the journey.
    auto& s1 = dynamic_cast<CategoryTile&>(MainTile(7));
    EXPECT_EQ(s1.currentLevel, 1);
    ASSERT_NE(inv().tilesOwned().Find(s1.tileId), nullptr);
    EXPECT_EQ(*inv().tilesOwned().Find(s1.tileId), 1);
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::LAND_TILE, false).back(),
              (EventData{{"tile_category", "CATEGORY_SPACES"},
                         {"tile_slug", s1.tileName},
                         {"zone_slug", "main"}}));
    EXPECT_EQ(
        front.ReportsOf(CustomEventEnum::ACQUIRE_TILE, false).back(),
        (EventData{{"tile_category", "SPACES"}, {"zone_slug", "main"}, {"source", "board_ui"}}));
    EXPECT_EQ(front.VisiblePopup(), "Tile Acquired");
    // It names the tile, free, and the rent it earns from now on.
    EXPECT_EQ(front.popupQueue().front().popup.labels,
              (std::vector<std::string>{"", s1.tileData.name + " is yours, free of charge.",
                                        "Rent Q$100 a pass"}));
    EXPECT_TRUE(front.viewStack().empty());
    EXPECT_TRUE(front.hudBlocked);
    EXPECT_TRUE(front.navigationBlocked);

    ASSERT_TRUE(front.HidePopup());
    EXPECT_EQ(front.viewStack(), std::vector<std::string>{"Tile Journey"});
    EXPECT_EQ(state(), GameState::CONTENT);
    EXPECT_FALSE(front.navigationBlocked);
    EXPECT_TRUE(front.hudBlocked);

    front.CloseTileScreens();
    EXPECT_EQ(state(), GameState::IDLE);
    EXPECT_TRUE(front.rollButtonShown);
    EXPECT_TRUE(front.cameraTouch);
    EXPECT_EQ(StateOrder(),
              (std::vector<GameState>{GameState::DICE, GameState::PLAYERMOVE, GameState::LANDING,
                                      GameState::CONTENT, GameState::IDLE}));
    // The walk's routine has ended with the last feedback.
    Advance(0.5);
    EXPECT_FALSE(token().pauseCoroutine);
}

struct PassGoCase {
    const char* name;
    bool inJail;
};

// WithParamInterface is used rather than TestWithParam because TurnTest already brings in
// ::testing::Test, and a second copy of that base would make the fixture ambiguous.
class PassGoTest : public TurnTest, public ::testing::WithParamInterface<PassGoCase> {};

TEST_P(PassGoTest, StartTilePaysAfterItsPopupUnlessInJail) {
    record().ij = GetParam().inJail;
    PlaceToken(33);
    Roll(4, 4);  // 34, 35, GO, 1 ... 5 (transport)
    ASSERT_TRUE(AdvanceUntil([&] { return token().currentTile.Get() == &MainTile(0); }, 10.0));
    Advance(2.0);
    if (GetParam().inJail) {
        EXPECT_EQ(front.Count("popup Passed GO"), 0u);
        EXPECT_NE(token().currentTile.Get(), &MainTile(0));
    } else {
        // The walk waits on the start tile until its popup has hidden.
        EXPECT_EQ(token().currentTile.Get(), &MainTile(0));
        EXPECT_EQ(front.VisiblePopup(), "Passed GO");
        // It names the tile and the amount that is credited.
        EXPECT_EQ(front.popupQueue().front().popup.labels,
                  (std::vector<std::string>{"", "You passed Start.", "+Q$2000"}));
        ASSERT_TRUE(front.HidePopup());
        EXPECT_EQ(front.ReportsOf(CustomEventEnum::PASS_GO, false).back(),
                  (EventData{{"rent_amt", std::int64_t{2000}}, {"zone_slug", "main"}}));
        ASSERT_EQ(front.banners().size(), 1u);
        EXPECT_EQ(front.banners()[0].kind, CollectAnim::GO);
        // The banner shows what the player gets, not a laid-out figure.
        EXPECT_EQ(front.banners()[0].amount, 2000);
        EXPECT_EQ(front.banners()[0].tileName, "Start");
        // Money comes at the banner's end; the walk has gone on meanwhile.
        EXPECT_EQ(inv().moneyBalance(), 5000);
        Advance(1.0);
        EXPECT_NE(token().currentTile.Get(), &MainTile(0));
        front.FinishBanners();
    }
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::IDLE; }, 10.0));
    EXPECT_EQ(token().currentTile.Get(), &MainTile(5));
    EXPECT_EQ(inv().moneyBalance(), GetParam().inJail ? 5000 : 7000);
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::LAND_TILE, false).back(),
              (EventData{{"tile_category", "TRANSPORT"},
                         {"tile_slug", MainTile(5).tileName},
                         {"zone_slug", "main"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PassGoTest,
                         ::testing::Values(PassGoCase{"free", false}, PassGoCase{"jailed", true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct RentCase {
    std::int32_t level;
    CollectAnim banner;
    std::int32_t rent;
};

class RentTest : public TurnTest, public ::testing::WithParamInterface<RentCase> {};

TEST_P(RentTest, PassingAnOwnedTilePaysItsLevelsRentAtTheBannersEnd) {
    // Of the tiles passed only this one is owned, so exactly one banner is due. It has to be owned
    // before the roll for the walk to pay.
    Own("main", 1, GetParam().level);  // "F1"
    PlaceToken(0);
    Roll(2, 3);  // passes F1 .. F3, lands on the transport tile
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::IDLE; }, 10.0));
    // The walk did not wait for the banner.
    EXPECT_EQ(token().currentTile.Get(), &MainTile(5));
    ASSERT_EQ(front.banners().size(), 1u);
    EXPECT_EQ(front.banners()[0].kind, GetParam().banner);
    EXPECT_EQ(front.banners()[0].amount, GetParam().rent);
    EXPECT_EQ(front.Count("sound Effects/Collecting_Rent"), 1u);
    EXPECT_EQ(inv().moneyBalance(), 5000);
    front.FinishBanners();
    // At level 2, for example, the balance goes from 5000 to 5250, and not before the banner has
    // ended.
    EXPECT_EQ(inv().moneyBalance(), 5000 + GetParam().rent);
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::GAIN_RENT, false),
              (std::vector<EventData>{EventData{}}));
}

INSTANTIATE_TEST_SUITE_P(Levels, RentTest,
                         ::testing::Values(RentCase{1, CollectAnim::PLAIN, 100},
                                           RentCase{2, CollectAnim::HOUSE, 250},
                                           RentCase{3, CollectAnim::HOTEL, 600}),
                         [](const auto& p) { return "L" + std::to_string(p.param.level); });

// One landing on the main board. The tile id must be at least 2, since the token is placed two
// tiles before it.
struct LandingCase {
    const char* name;
    std::int32_t tile;
    std::int32_t ownedLevel;  // 0: not owned
    const char* popup;        // "" when none
    std::vector<std::string> viewsAfter;
    GameState stateAfter;
    std::int32_t levelAfter;
};

class LandingTest : public TurnTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, LandingRuleOpensWhatTheTileAndItsLevelCallFor) {
    const LandingCase& c = GetParam();
    if (c.ownedLevel > 0) {
        Own("main", c.tile, c.ownedLevel);
    }
    PlaceToken(c.tile - 2);
    Roll(1, 1);
    ASSERT_TRUE(AdvanceUntil([&] { return token().currentTile.Get() == &MainTile(c.tile); }));
    // The token can be on the tile a little before the landing has run its course, hence the short
    // wait before looking at popups and views.
    Advance(0.2);
    if (*c.popup != '\0') {
        EXPECT_EQ(front.VisiblePopup(), c.popup);
        EXPECT_TRUE(front.viewStack().empty());
        // The goods tile (11) is already in CONTENT while its popup shows; the category tiles stay
        // in LANDING until theirs hides.
        EXPECT_EQ(state(), c.tile == 11 ? GameState::CONTENT : GameState::LANDING);
        ASSERT_TRUE(front.HidePopup());
        // Later hides of acquisition popups start nothing of this acquisition.
        front.QueuePopup({"Tile Acquired", {}, {}, {}}, {});
        ASSERT_TRUE(front.HidePopup());
    } else {
        EXPECT_EQ(front.VisiblePopup(), "");
    }
    EXPECT_EQ(front.viewStack(), c.viewsAfter);
    // Guards against the journey opening twice, once for each popup hidden above. Cases that end
    // in another view, or in none, expect 0.
    EXPECT_EQ(front.Count("view Tile Journey"),
              c.viewsAfter == std::vector<std::string>{"Tile Journey"} ? 1u : 0u);
    EXPECT_EQ(state(), c.stateAfter);
    // Find gives null for a tile that is not owned, so the pointer is checked before the level is
    // read. Every case ends with the tile owned, the unowned ones through the landing itself.
    const std::int32_t* level = inv().tilesOwned().Find(MainTile(c.tile).tileId);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(*level, c.levelAfter);
}

// The table spells out the rule. The partner tile goes up to level 3 and the in-house tile to
// level 1; at that level a landing shows nothing and the turn ends in IDLE. Below it the partner's
// journey opens without raising the level: 2 stays 2. The goods tile opens its view whether it was
// owned before or not.
INSTANTIATE_TEST_SUITE_P(
    Tiles, LandingTest,
    ::testing::Values(
        LandingCase{
            "PartnerUnowned", 7, 0, "Tile Acquired", {"Tile Journey"}, GameState::CONTENT, 1},
        LandingCase{"PartnerBelowMax", 7, 2, "", {"Tile Journey"}, GameState::CONTENT, 2},
        LandingCase{"PartnerAtMax", 7, 3, "", {}, GameState::IDLE, 3},
        LandingCase{
            "InHouseUnowned", 12, 0, "Tile Acquired", {"Tile L1 Content"}, GameState::CONTENT, 1},
        LandingCase{"InHouseAtMax", 12, 1, "", {}, GameState::IDLE, 1},
        LandingCase{"GoodsUnowned", 11, 0, "Tile Acquired", {"Goods Tile"}, GameState::CONTENT, 1},
        LandingCase{"GoodsOwned", 11, 1, "", {"Goods Tile"}, GameState::CONTENT, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TurnTest, CornersGoodsAndChanceTilesReleaseTheWalkWhenPassed) {
    PlaceToken(8);
    // The walk ends at 8 + 12 = 20. A tile that failed to release it would leave the token
    // standing until the wait ran out. About 4.4 + 12 * 0.4 = 9.2 s are needed, so the limit of 10
    // s leaves little room for slower steps.
    Roll(6, 6);  // passes J2, GD1, CH2, FP and more; lands on "FA2"
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::LANDING; }, 10.0));
    EXPECT_EQ(token().currentTile.Get(), &MainTile(20));
    EXPECT_EQ(front.Count("sound Effects/Token_Movement"), 12u);
    EXPECT_EQ(front.VisiblePopup(), "Tile Acquired");
}

TEST_F(TurnTest, TheTokenFacesAlongItsSide) {
    for (std::int32_t id = 0; id < 36; ++id) {
        PlaceToken(id);
        token().UpdateOrientation();
        // The turns come at 9, 19 and 29: tile 9 already has the second side's 90 degrees, tile 18
        // still has them, and tile 28 still has 180.
        const float expected = id <= 8 ? 0.0f : id <= 18 ? 90.0f : id <= 28 ? 180.0f : 270.0f;
        EXPECT_FLOAT_EQ(token().modelHolder->transform().localEulerAngles().y, expected) << id;
    }
}

TEST_F(TurnTest, TransportTileGrantsARideOnlyWithNoneLeft) {
    // Uses up the one ride the scene starts with, 1 to 0, so that passing tile 5 has a reason to
    // bring it back to 1.
    inv().Decrement(Enumerations::ResourceType::RIDES);
    PlaceToken(3);
    Roll(1, 2);  // passes F3 and the transport tile, lands on F4
    ASSERT_TRUE(AdvanceUntil([&] { return state() == GameState::LANDING; }));
    EXPECT_EQ(inv().ridesBalance(), 1);
    // No popup is hidden in this test and the walk still reaches its landing: unlike "Passed GO",
    // this popup does not hold the token.
    EXPECT_EQ(front.Count("popup Ride Added"), 1u);
    EXPECT_EQ(front.Count("sound Effects/Ride_on_acquire"), 1u);
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::GAINS_RIDE, false),
              (std::vector<EventData>{{{"zone_slug", "main"}}}));
}

TEST_F(TurnTest, RollingWithoutARollShowsNoMoreDiceUntilTheRefillBringsOne) {
    // Empties the balance, 10 to 0, for the steps that follow. The dice themselves throw on an
    // empty balance, while the button below answers with a popup instead.
    EXPECT_THROW(
        {
            inv().Decrement(Enumerations::ResourceType::ROLL, 10);
            objects.dice->RollDice();
        },
        std::logic_error);
    objects.boards->RollDiceButtonPressed();
    EXPECT_EQ(front.VisiblePopup(), "No More Dice");
    EXPECT_TRUE(states.empty());
    // The player controller checks again: no roll, IDLE (already), nothing else.
    objects.player->RollDiceAndTakeTurn();
    EXPECT_TRUE(states.empty());

    // A refill period on the backend clock brings one roll back.
    gm->isDiceCDEnabled = true;
    // One second past the timestamp makes the refill due, and the next frame then adds a single
    // roll, not a full set.
    backend->serverUnixTime = inv().rollRefillTimestamp() + 1;
    RunFrame();
    EXPECT_EQ(inv().rollsBalance(), 1);
    front.HidePopup();
    PlaceToken(0);
    Roll(1, 1);
    EXPECT_EQ(state(), GameState::DICE);
    EXPECT_EQ(inv().rollsBalance(), 0);
}

TEST_F(TurnTest, TakingTheRollAtTheCapStartsTheRefillCountdown) {
    ASSERT_EQ(inv().rollsBalance(), 10);
    PlaceToken(0);
    Advance(5.0);
    // The comparison below is strict, so a roll that left the timestamp as it was would fail.
    const std::int64_t before = inv().rollRefillTimestamp();
    Roll(1, 1);
    EXPECT_EQ(inv().rollsBalance(), 9);
    EXPECT_GT(inv().rollRefillTimestamp(), before);
    EXPECT_FALSE(cloud.saves().empty());
}

TEST_F(TurnTest, TheRollIsSavedWithTheTileTheWalkEndsOn) {
    PlaceToken(0);
    cloud.Clear();
    Roll(2, 3);
    ASSERT_FALSE(cloud.saves().empty());
    PlayerData saved;
    saved.UnwrapAndLoadFromJson(cloud.saves().back().saveData);
    EXPECT_EQ(saved.boardLocations()[0], 5) << "the saved record keeps the token where it started";
    EXPECT_EQ(saved.inventory().rollsBalance(), inv().rollsBalance());
    EXPECT_EQ(prefs->GetString("pd"), cloud.saves().back().saveData);
}

}  // namespace
}  // namespace boardtest
