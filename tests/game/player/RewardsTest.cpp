/*
 * Covers rewards from the single entry up to the store: marking them used, refreshing their texts,
 * expiry, their JSON forms, the sample data and the catalogue. RewardsWrapper searches its list
 * and changes the first entry that fits, while PlayerInventory wraps such calls and saves
 * afterwards. Expiry is judged by the backend clock. The store part goes from JSON strings through
 * StoreRewardsWrapper to a catalogue that leaves out sold-out and unreadable items.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/json/Record.h"
#include "engine/core/Random.h"
#include "game/content/RewardData.h"
#include "game/player/StaticTestData.h"
#include "game/player/StoreRewards.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace {

// Builds an entry whose name and description contain its key, so a test can tell old texts from
// refreshed ones.
Reward Owned(const std::string& key, const std::string& code, const std::string& tile = "F1") {
    Reward r;
    r.rewardKey = key;
    r.Coupon = code;
    r.tileCode = tile;
    r.rewardName = "name of " + key;
    r.rewardDesc = "desc of " + key;
    return r;
}

class RewardsTest : public gametest::GameFixture {};

TEST_F(RewardsTest, SameKeyAndCodeAreUsedOneAtATime) {
    RewardsWrapper list;
    // The middle entry shares the key but not the code, so it must stay unused throughout: both
    // have to match.
    list.rwdsArr = {Owned("K", "C"), Owned("K", "other"), Owned("K", "C")};
    list.FindAndSetRewardUsed("C", "K");
    EXPECT_TRUE(list.rwdsArr[0].IsUsed());
    EXPECT_FALSE(list.rwdsArr[2].IsUsed());
    // The same call again skips entry 0, which is already used, and marks entry 2. A player with
    // two equal rewards therefore spends one per call.
    list.FindAndSetRewardUsed("C", "K");
    EXPECT_TRUE(list.rwdsArr[2].IsUsed());
    EXPECT_FALSE(list.rwdsArr[1].IsUsed());
    list.FindAndSetRewardUsed("C", "k");  // case-sensitive: nothing
    list.FindAndSetRewardUsed("C", "K");  // both used: nothing
    EXPECT_FALSE(list.rwdsArr[1].IsUsed());
}

TEST_F(RewardsTest, RefreshTakesOnlyNonEmptyTexts) {
    RewardsWrapper list;
    list.rwdsArr = {Owned("A", "1"), Owned("K", "2"), Owned("K", "3")};
    // The name is left empty and so keeps its old text, while the description and platform are
    // taken over. The code is never copied, even when set, because it belongs to the single reward
    // the player holds.
    Reward fresh;
    fresh.rewardKey = "K";
    fresh.rewardDesc = "new desc";
    fresh.platform = "ONLINE";
    fresh.Coupon = "ignored";
    list.UpdateRewardWithNewReward(fresh);
    EXPECT_EQ(list.rwdsArr[1].rewardName, "name of K");
    EXPECT_EQ(list.rwdsArr[1].rewardDesc, "new desc");
    EXPECT_EQ(list.rwdsArr[1].platform, "ONLINE");
    EXPECT_EQ(list.rwdsArr[1].Coupon, "2");
    EXPECT_EQ(list.rwdsArr[2].rewardDesc, "desc of K");  // only the first
}

TEST_F(RewardsTest, RepairTakesTheDefinitionsTexts) {
    RewardsWrapper list;
    list.rwdsArr = {Owned("old", "1", "S8"), Owned("old2", "2", "S8")};
    RewardData rd;
    rd.rewardKey = "DevizozL3RUniversal";
    rd.rewardName = "Star night bonus";
    rd.rewardDesc = "desc";
    rd.tnc = "terms";
    // Entries are matched by tile code here, not by key, and only the first "S8" entry is
    // rewritten. Its key changes too, so later searches by key must use the new one.
    list.LoadRewardDataToReward("S8", rd);
    EXPECT_EQ(list.rwdsArr[0].rewardKey, "DevizozL3RUniversal");
    EXPECT_EQ(list.rwdsArr[0].TnC, "terms");
    EXPECT_EQ(list.rwdsArr[1].rewardKey, "old2");
    list.LoadRewardDataToReward("none", rd);
    EXPECT_EQ(list.rwdsArr[1].rewardKey, "old2");
}

TEST_F(RewardsTest, ExpiryFollowsTheBackendClock) {
    backend->serverUnixTime = 1000;
    struct Case {
        std::int32_t validTo;
        bool expired;
    };
    // A validTo of zero or below means no end date. The limit itself is still valid: at time 1000,
    // a validTo of 1000 holds and 999 has expired.
    for (const Case& c : {Case{0, false}, Case{-5, false}, Case{1000, false}, Case{999, true}}) {
        Reward r;
        r.validTo = c.validTo;
        r.UpdateExpiryStatus();
        EXPECT_EQ(r.IsExpired(), c.expired) << c.validTo;
    }
    Reward once;
    once.validTo = 999;
    once.UpdateExpiryStatus();
    // Moves the clock back to before the end date. An update may set the flag but must not take it
    // away again.
    backend->serverUnixTime = 10;
    once.UpdateExpiryStatus();
    EXPECT_TRUE(once.IsExpired());  // never cleared
}

TEST_F(RewardsTest, ListExpiryAndUseSaveTheRecord) {
    // The base fixture of this class does not load the title data, so the test does it before
    // creating an inventory.
    LoadVars();
    PlayerInventory& inv = UseInventory(PlayerInventory());
    Reward r = Owned("K", "C");
    r.validTo = 5;
    inv.AddRewardToInventory(r, "Chance");
    cloud.Clear();
    // Checks the whole list and saves once. The end time of 5 lies before the backend clock.
    inv.UpdateRewards();
    EXPECT_TRUE(inv.rewardsOwned()[0].IsExpired());
    ASSERT_EQ(cloud.saves().size(), 1u);
    Reward copy = inv.rewardsOwned()[0];
    copy.Use();
    EXPECT_TRUE(copy.IsUsed());
    EXPECT_FALSE(inv.rewardsOwned()[0].IsUsed());  // a copy is not the stored one
    inv.FindAndSetRewardsUsed("C", "K");
    EXPECT_TRUE(inv.rewardsOwned()[0].IsUsed());
    // One save came from UpdateRewards; copy.Use() and FindAndSetRewardsUsed add two more between
    // them.
    EXPECT_EQ(cloud.saves().size(), 3u);
}

TEST_F(RewardsTest, ListJsonForms) {
    EXPECT_EQ(RewardsWrapper().ToJsonText(), R"({"rwdsArr":[]})");
    // Fields missing from the text take their defaults, so an entry with nothing but a key still
    // loads.
    const auto list = RewardsWrapper::FromJsonText(R"({"rwdsArr":[{"rewardKey":"K"}]})");
    ASSERT_EQ(list.rwdsArr.size(), 1u);
    EXPECT_EQ(list.rwdsArr[0].rewardKey, "K");
    EXPECT_EQ(list.rwdsArr[0].validTo, 0);
    EXPECT_FALSE(list.rwdsArr[0].IsUsed());
    const std::string text = RewardsWrapper{{Reward(true)}}.ToJsonText();
    const auto keys = common::json::Document::Parse(text).Root().Member("rwdsArr").At(0).Keys();
    // Fixes the names and the order of the written fields, which saved lists depend on.
    EXPECT_EQ(keys, (std::vector<std::string>{"tileCode", "source", "rewardKey", "brandName",
                                              "rewardName", "rewardDesc", "descLink", "TnC",
                                              "platform", "mechanic", "validFrom", "validTo",
                                              "Coupon", "isExpired", "isUsed", "rwdTag"}));
}

TEST_F(RewardsTest, SampleRewardAndFixtures) {
    const Reward sample(true);
    EXPECT_EQ(sample.tileCode, "F6");
    EXPECT_EQ(sample.source, "L3");
    EXPECT_EQ(sample.RewardKey(), "");
    EXPECT_EQ(sample.mechanic, "UNIQUE");
    EXPECT_EQ(sample.validFrom, 1611273600);
    EXPECT_EQ(sample.validTo, 1622505599);
    EXPECT_EQ(sample.RedemptionCode().size(), 9u);
    EXPECT_EQ(sample.rwdTag, "Reward");

    // A fixed seed makes the random draws below repeatable from run to run.
    engine::Random::Shared().Seed(7);
    const std::string id = StaticTestData::RandomPlayerId();
    EXPECT_EQ(id.size(), 7u);
    // npos means that no character outside ID_CHARS was found.
    EXPECT_EQ(id.find_first_not_of(StaticTestData::ID_CHARS), std::string::npos);
    StaticTestData::LoadRewardsText(gametest::ReadAsset("content/sample-rewards.json"));
    const PlayerInventory inv = StaticTestData::SampleInventory();
    EXPECT_EQ(inv.ridesBalance(), 1);
    EXPECT_EQ(inv.rollsBalance(), 3);
    EXPECT_EQ(inv.moneyBalance(), 42069);
    EXPECT_EQ(inv.tilesOwned().size(), 6u);
    // Keys and levels are checked by prefix and range instead of by exact value.
    for (const auto& [key, level] : inv.tilesOwned()) {
        EXPECT_TRUE(key.starts_with("tileKey_"));
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 3);
    }
    EXPECT_EQ(inv.tokensOwned().size(), 4u);
    EXPECT_EQ(inv.TitlesArray(), (PlayerInventory::Titles{1, 0, 0, 1, 0}));
    EXPECT_EQ(inv.rewardsOwned().size(), StaticTestData::wrapped_RewardsOwned->rwdsArr.size());
    EXPECT_FALSE(inv.rewardsOwned().empty());
    const Reward drawn = StaticTestData::RandomReward();
    EXPECT_FALSE(drawn.rewardKey.empty());
    const auto quizzes = StaticTestData::SampleQuizzes();
    ASSERT_EQ(quizzes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Quiz i has i + 2 options and the answer index i + 1, so the three quizzes have 2, 3 and
        // 4 options with answers 1, 2 and 3. The index is always one less than the number of
        // options.
        EXPECT_EQ(quizzes[i].options().size(), i + 2);
        EXPECT_EQ(quizzes[i].ansIdx(), static_cast<std::int32_t>(i + 1));
    }
}

// A quantity as the store writes it, in text form, and the stock it must be read as.
struct StockCase {
    const char* quantity;
    std::int32_t stock;
};

class StockTest : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockTest, ReadsTheQuantity) {
    StoreRewardItem item;
    item.Quantity = GetParam().quantity;
    EXPECT_EQ(item.Stock(), GetParam().stock);
}

// The whole text must be a number that fits: "3 left", a negative and an overflowing number all
// give 0, which counts as sold out. Only the exact spelling "Unlimited" gives -1.
INSTANTIATE_TEST_SUITE_P(Quantities, StockTest,
                         ::testing::Values(StockCase{"Unlimited", -1}, StockCase{"3", 3},
                                           StockCase{"0", 0}, StockCase{"", 0}, StockCase{"-3", 0},
                                           StockCase{"3 left", 0}, StockCase{"unlimited", 0},
                                           StockCase{"99999999999", 0}));

TEST(StoreCatalogue, ListsItemsInStockInFieldOrder) {
    // Produces the JSON text of one item, with an attached reward and partner to show that nested
    // objects survive the trip.
    auto itemText = [](const char* key, const char* quantity, int price) {
        StoreRewardItem item;
        item.Keys = key;
        item.Quantity = quantity;
        item.Price = price;
        item.attachedRwd.rewardName = "attached";
        item.attachedPartner.code = "P";
        // The cast picks the record base class, so the item is written in its plain record form.
        return common::json::ToJson(static_cast<const common::records::StoreRewardItem&>(item));
    };
    StoreRewardsWrapper w;
    w.ZEVIREZOVI = itemText("ZEVIREZOVI", "0", 100);
    w.DIDOZARI = itemText("DIDOZARI", "Unlimited", 200);
    // One broken entry must be skipped without losing the others.
    w.DizaZureveduRS_Batch1 = "{not json";
    w.DadeRizadodoRS2 = itemText("DadeRizadodoRS2", "seven", 300);
    w.FATFreqRewardsShop = itemText("FATFreqRewardsShop", "3", 400);
    // The catalogue object is ten strings holding JSON texts.
    const std::string catalogue = common::json::ToJson(w);
    StoreRewardsWrapper read = StoreRewardsWrapper::FromJsonText(catalogue);
    read.LoadIntoCatalog();
    // Of the five filled entries, "0" and "seven" both read as no stock and the broken text is
    // dropped, which leaves DIDOZARI and FATFreqRewardsShop. Unlimited stock is negative, so a
    // filter that kept only positive stock would wrongly lose the first.
    ASSERT_EQ(read.catalog.size(), 2u);
    EXPECT_EQ(read.catalog[0].RewardKey(), "DIDOZARI");
    EXPECT_EQ(read.catalog[0].Stock(), StoreRewardItem::UNLIMITED_STOCK);
    EXPECT_EQ(read.catalog[0].attachedRwd.rewardName, "attached");
    EXPECT_EQ(read.catalog[0].attachedPartner.code, "P");
    EXPECT_EQ(read.catalog[1].ItemCost(), 400);
    EXPECT_EQ(read.catalog[1].Stock(), 3);
}

}  // namespace
