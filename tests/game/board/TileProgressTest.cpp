// Owning and raising tiles from their views: paid acquisition, upgrades to level 3 with the
// level-3 reward request, the two-part rewards, money shortfalls, failed requests.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/board/CategoryTile.h"
#include "game/board/GoodTile.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

using Enumerations::CustomEventEnum;
using Enumerations::GameState;

// The tests press the same entry points as the tile views, AcquireTileByPaying and UpgradeTile,
// then compare the tile, the player's record, the money and what the front end was asked to show
// or report. Acquisition and the rise to level 2 finish within the call. The rise to level 3 only
// sends a backend request, and level, money and reward change when a test answers it through the
// front end. Tests that start from a higher level set it with Own, which costs no money.
class TileProgressTest : public BoardScene {
protected:
    // The reference cast throws std::bad_cast if the id is not a category tile, so a wrong id
    // fails the test at once.
    CategoryTile& Category(std::int32_t id) { return dynamic_cast<CategoryTile&>(MainTile(id)); }
    // Reads the player's record, not the tile's currentLevel, so that a test can check that both
    // agree. A tile without an entry counts as level 0.
    std::int32_t OwnedLevel(const Tile& tile) {
        const std::int32_t* level = inv().tilesOwned().Find(tile.tileId);
        return level != nullptr ? *level : 0;
    }
    // The text is joined without escaping, so key and name must not contain quotes or backslashes.
    static std::string RewardJson(const std::string& key, const std::string& name) {
        return R"({"rewardKey":")" + key + R"(","rewardName":")" + name +
               R"(","Coupon":"C-1","validTo":0})";
    }
};

// The money runs 5000 - 1500 = 3500 after buying, 3500 - 2500 = 1000 after level 2, 1000 + 4000 =
// 5000 after the top-up, and 5000 - 4000 = 1000 once level 3 is granted.
TEST_F(TileProgressTest, PaidAcquisitionThenUpgradesUpToLevelThreeWithItsReward) {
    CategoryTile& s1 = Category(7);
    s1.AcquireTileByPaying();
    EXPECT_EQ(inv().moneyBalance(), 5000 - 1500);
    EXPECT_EQ(s1.currentLevel, 1);
    EXPECT_EQ(OwnedLevel(s1), 1);
    EXPECT_EQ(front.VisiblePopup(), "Tile Acquired Paid");
    // Each popup names the tile and the money: the price, the rise's price and the new rent.
    EXPECT_EQ(front.popupQueue().front().popup.labels,
              (std::vector<std::string>{"", s1.tileData.name + " is yours: money well spent.",
                                        "Paid Q$1500"}));
    // The flag picks one of two sets of reports. The same acquisition appears in both, with
    // different fields, so each is checked separately.
    EXPECT_EQ(
        front.ReportsOf(CustomEventEnum::ACQUIRE_TILE, false).back(),
        (EventData{{"tile_category", "SPACES"}, {"zone_slug", "main"}, {"source", "exp_board"}}));
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::ACQUIRE_TILE, true).back(),
              (EventData{{"TileID", "S1"},
                         {"NewLevel", std::int64_t{1}},
                         {"accumUpgradesQty", std::int64_t{1}}}));
    // A partner tile bought from its journey leaves the journey open: no follow-up.
    front.HidePopup();
    EXPECT_TRUE(front.viewStack().empty());
    EXPECT_TRUE(
        objects.mainBoard->GetTileById(7)->transform().Find("acquired")->gameObject().activeSelf());

    s1.UpgradeTile();
    EXPECT_EQ(inv().moneyBalance(), 3500 - 2500);
    EXPECT_EQ(s1.currentLevel, 2);
    ASSERT_EQ(front.VisiblePopup(), "Tile Upgraded");
    EXPECT_EQ(front.popupQueue().front().popup.images, (std::vector<bool>{true, false}));
    EXPECT_EQ(
        front.popupQueue().front().popup.labels,
        (std::vector<std::string>{"", "You paid Q$2500: " + s1.tileData.name + " is now a house.",
                                  "Rent Q$250 a pass"}));
    EXPECT_TRUE(s1.transform().Find("house")->gameObject().activeSelf());
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::UPGRADE_TILE, false).back(),
              (EventData{{"tile_category", "SPACES"},
                         {"tile_level", std::int64_t{2}},
                         {"source", "exp_board"}}));
    front.HidePopup();

    // Brings the balance to 5000, enough for the level-3 price of 4000, so that the request is not
    // stopped by a shortfall.
    inv().Increment(Enumerations::ResourceType::MONEY, 4000);
    s1.UpgradeTile();
    // Level 3 waits for the backend: nothing is taken yet, and a second tap asks nothing more.
    ASSERT_EQ(front.pendingCalls().size(), 1u);
    EXPECT_EQ(front.pendingCalls()[0].functionName, "RewardServer");
    EXPECT_EQ(front.pendingCalls()[0].argumentJson, R"({"RewardTileCode":"S1"})");
    s1.UpgradeTile();
    EXPECT_EQ(front.pendingCalls().size(), 1u);
    EXPECT_EQ(s1.currentLevel, 2);
    EXPECT_EQ(inv().moneyBalance(), 5000);

    // The answer is what completes the upgrade: only now do the level, the stored level and the
    // balance change, and the hotel model replaces the house.
    ASSERT_TRUE(front.AnswerCall(0, RewardJson("S1_L3R", "Lighthouse dinner")));
    EXPECT_EQ(s1.currentLevel, 3);
    ASSERT_EQ(front.VisiblePopup(), "Tile Upgraded");
    EXPECT_EQ(
        front.popupQueue().front().popup.labels,
        (std::vector<std::string>{"", "You paid Q$4000: " + s1.tileData.name + " is now a hotel.",
                                  "Rent Q$600 a pass"}));
    EXPECT_EQ(OwnedLevel(s1), 3);
    EXPECT_EQ(inv().moneyBalance(), 1000);
    EXPECT_TRUE(s1.transform().Find("hotel")->gameObject().activeSelf());
    EXPECT_FALSE(s1.transform().Find("house")->gameObject().activeSelf());
    ASSERT_EQ(inv().rewardsOwned().size(), 1u);
    // The key comes from the backend's answer, while the tile code, source and tag are not in that
    // JSON and are filled in on this side.
    const Reward& reward = inv().rewardsOwned()[0];
    EXPECT_EQ(reward.rewardKey, "S1_L3R");
    EXPECT_EQ(reward.tileCode, "S1");
    EXPECT_EQ(reward.source, "L3");
    EXPECT_EQ(reward.rwdTag, "Spaces Level 3 Reward");
    EXPECT_EQ(front.popupQueue().back().popup.images, (std::vector<bool>{false, true}));
    EXPECT_EQ(
        front.ReportsOf(CustomEventEnum::UPGRADE_TILE, false).back(),
        (EventData{
            {"tile_category", "SPACES"}, {"tile_level", std::int64_t{3}}, {"source", "board_ui"}}));
    // At its highest level the tile refuses another upgrade.
    s1.UpgradeTile();
    EXPECT_TRUE(front.pendingCalls().empty());
    EXPECT_EQ(inv().moneyBalance(), 1000);
}

// Three calls yield two reports, one for each quiz level. The whole list is compared, so a
// repeated, missing or reordered report fails. No backend call is answered in this test.
TEST_F(TileProgressTest, QuizLevelsReportTheirPassedQuizOnUpgrade) {
    front.journeyQuizLevels = {1, 2};
    inv().Increment(Enumerations::ResourceType::MONEY, 10000);
    CategoryTile& f1 = Category(1);
    f1.AcquireTileByPaying();
    f1.UpgradeTile();
    f1.UpgradeTile();
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::QUIZ_ENDS, true),
              (std::vector<EventData>{
                  {{"TileID", "F1"}, {"Level", std::int64_t{1}}, {"Pass/Fail", true}},
                  {{"TileID", "F1"}, {"Level", std::int64_t{2}}, {"Pass/Fail", true}}}));
}

// With 1000 left, both the purchase at 1500 and the upgrade at 2500 are out of reach. The popups
// are never dismissed, so the later steps check the running count, 2 and then 3, instead of the
// visible popup.
TEST_F(TileProgressTest, ShortOfMoneyShowsNoMoneyAndChangesNothing) {
    inv().Decrement(Enumerations::ResourceType::MONEY, 4000);  // 1000 left
    CategoryTile& s1 = Category(7);
    s1.AcquireTileByPaying();
    EXPECT_EQ(front.VisiblePopup(), "No Money");
    EXPECT_EQ(s1.currentLevel, 0);
    EXPECT_EQ(OwnedLevel(s1), 0);
    EXPECT_EQ(inv().moneyBalance(), 1000);

    auto& goods = dynamic_cast<GoodTile&>(MainTile(11));
    goods.AcquireTileByPaying();
    EXPECT_EQ(front.Count("popup No Money"), 2u);
    EXPECT_FALSE(goods.isAcquired);

    // Level 1 is set directly, since the tile could not be bought with this balance and an upgrade
    // needs an owned tile to start from.
    Own("main", 7, 1);
    s1.UpgradeTile();
    EXPECT_EQ(front.Count("popup No Money"), 3u);
    EXPECT_EQ(s1.currentLevel, 1);
}

// While a request is open, further taps are ignored, so a failure has to lift that block or the
// tile would be stuck at level 2. One pending call after the second tap shows that the failed one
// is gone and a new one was sent.
TEST_F(TileProgressTest, FailedLevelThreeRequestKeepsLevelTwoAndMayBeAskedAgain) {
    Own("main", 7, 2);
    CategoryTile& s1 = Category(7);
    engine::ScopedLogCapture capture;
    s1.UpgradeTile();
    ASSERT_TRUE(front.FailCall(0, "ServiceUnavailable"));
    EXPECT_TRUE(capture.Sink().Contains("L3 Reward Error: ServiceUnavailable"));
    EXPECT_EQ(s1.currentLevel, 2);
    EXPECT_EQ(inv().moneyBalance(), 5000);
    s1.UpgradeTile();
    ASSERT_EQ(front.pendingCalls().size(), 1u);
    front.AnswerCall(0, RewardJson("S1_L3R", "Lighthouse dinner"));
    EXPECT_EQ(s1.currentLevel, 3);
}

// The request count is the number of reward parts not yet owned. With both owned nothing is sent,
// and since the upgrade is finished by an answer, it does not complete either.
struct TwoPartCase {
    const char* name;
    std::vector<std::string> alreadyOwned;
    std::size_t requests;
    bool completes;
};

class TwoPartRewardTest : public TileProgressTest,
                          public ::testing::WithParamInterface<TwoPartCase> {};

TEST_P(TwoPartRewardTest, F5CompletesOnceAfterItsLastAnswer) {
    for (const std::string& key : GetParam().alreadyOwned) {
        Reward owned;
        owned.rewardKey = key;
        inv().AddRewardToInventory(owned, "L3");
    }
    // Taken after the loop, so the rewards added there are part of the starting count. The final
    // count is 2 in each case: 0 + 2, 1 + 1 or 2 + 0.
    const std::size_t ownedBefore = inv().rewardsOwned().size();
    Own("main", 8, 2);  // "F5"
    CategoryTile& f5 = Category(8);
    f5.UpgradeTile();
    ASSERT_EQ(front.pendingCalls().size(), GetParam().requests);
    if (GetParam().requests == 2) {
        EXPECT_EQ(front.pendingCalls()[0].argumentJson,
                  R"({"RewardTileCode":"F5","NewPlayer":true})");
        EXPECT_EQ(front.pendingCalls()[1].argumentJson,
                  R"({"RewardTileCode":"F5","NewPlayer":false})");
        // The second request is answered first, to show that one answer alone stores its reward
        // but leaves the level at 2. It also keeps the other call at index 0 for the next step.
        front.AnswerCall(1, RewardJson("RaredaverFoodB1", "B part"));
        EXPECT_EQ(f5.currentLevel, 2);
    }
    if (GetParam().requests >= 1) {
        // When the promo part is already owned, the one open request still receives the promo key
        // here and the level is expected to rise, so completion must not depend on which key the
        // answer carries.
        front.AnswerCall(0, RewardJson("RaredaverFood_Promo", "A part"));
    }
    EXPECT_EQ(f5.currentLevel, GetParam().completes ? 3 : 2);
    EXPECT_EQ(inv().rewardsOwned().size(), ownedBefore + GetParam().requests);
    // Two answers must still give one upgrade report and one charge of 4000, leaving 5000 - 4000 =
    // 1000.
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::UPGRADE_TILE, false).size(),
              GetParam().completes ? 1u : 0u);
    EXPECT_EQ(inv().moneyBalance(), GetParam().completes ? 1000 : 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoPartRewardTest,
    ::testing::Values(TwoPartCase{"NeitherOwned", {}, 2, true},
                      TwoPartCase{"PromoOwned", {"RaredaverFood_Promo"}, 1, true},
                      TwoPartCase{
                          "BothOwned", {"RaredaverFood_Promo", "RaredaverFoodB2"}, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Dismissing the popup triggers the follow-up: the journey leaves the view stack and the level-1
// content takes its place. Level 1 is also the highest for an in-house tile, so it is complete as
// soon as it is bought.
TEST_F(TileProgressTest, PaidInHouseAcquisitionClosesTheJourneyAndOpensLevelOneInUi) {
    CategoryTile& s3 = Category(12);  // in-house
    front.ShowOtherView("Tile Journey");
    s3.AcquireTileByPaying();
    EXPECT_EQ(front.VisiblePopup(), "Tile Acquired Paid");
    front.HidePopup();
    EXPECT_EQ(front.viewStack(), std::vector<std::string>{"Tile L1 Content"});
    EXPECT_EQ(state(), GameState::UI);
    EXPECT_EQ(s3.maxTileLevel, 1);
    EXPECT_TRUE(s3.IsMaxLevel());
}

TEST_F(TileProgressTest, TileLevelsComeFromTheRecordAndTheirLimitsFromTheKind) {
    EXPECT_EQ(Category(20).maxTileLevel, 2);  // "FA2"
    EXPECT_EQ(Category(12).maxTileLevel, 1);  // in-house
    EXPECT_EQ(Category(7).maxTileLevel, 3);
    EXPECT_EQ(Category(1).tileCategory, CategoryTile::Category::FOOD);
    Own("main", 7, 2);
    // A level's quiz counts as done once the tile has risen above that level: at level 2 the first
    // is done and the second is still open.
    EXPECT_TRUE(Category(7).isL1QuizDone);
    EXPECT_FALSE(Category(7).isL2QuizDone);
    // A tile's GameObject carries its string id.
    EXPECT_EQ(MainTile(7).gameObject().name(), MainTile(7).tileId);
    // Reads as side "1", code "S1" and tile number "7".
    EXPECT_EQ(MainTile(7).tileId, "1S17");
}

}  // namespace
}  // namespace boardtest
