/*
 * Reads tuning values from JSON text and checks the accessors: which table entry a level uses,
 * which input throws, and what an absent key gives. The tests of shipped data read the title files
 * through gametest::ReadAsset and check relations and forms, not fixed numbers, so the values can
 * be retuned as long as those hold.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/json/Record.h"
#include "game/content/GameVariables.h"
#include "tests/game/support/AssetText.h"

namespace {

TEST(GameVariables, CostsAndRentByLevel) {
    const auto vars = GameVariables::FromJsonText(R"({"tileCosts": [100, 200, 300],
                                                      "tileRent": [0, 10, 20, 40]})");
    EXPECT_EQ(vars.AcquisitionCost(), 100);
    // GetUpgradeCost(n) reads tileCosts[n], and entry 0 is the acquisition cost. With three costs,
    // 1 and 2 give 200 and 300 while 3 is past the end. Rent is indexed by the level itself, so
    // level 3 needs a fourth entry.
    EXPECT_EQ(vars.GetUpgradeCost(1), 200);
    EXPECT_EQ(vars.GetUpgradeCost(2), 300);
    EXPECT_EQ(vars.GetTileRentAmount(3), 40);
    EXPECT_THROW(vars.GetUpgradeCost(3), std::out_of_range);
    EXPECT_THROW(vars.GetTileRentAmount(-1), std::out_of_range);
}

TEST(GameVariables, MissingKeysReadZeroAndUnknownKeysAreIgnored) {
    const auto vars = GameVariables::FromJsonText(R"({"diceRefillTime": 600, "bonusDays": 3})");
    EXPECT_EQ(vars.MaxDice(), 0);
    EXPECT_EQ(vars.DiceRefillTime(), 600);
    EXPECT_TRUE(vars.tileCosts.empty());
}

TEST(GameVariables, WrongTypeNamesTheKey) {
    try {
        GameVariables::FromJsonText(R"({"diceCap": "five"})");
        FAIL() << "expected a JSON error";
    } catch (const common::json::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("diceCap"), std::string::npos) << e.what();
    }
}

TEST(GameVariables, ShippedTitleDataIsUsable) {
    const auto vars = GameVariables::FromJsonText(gametest::ReadAsset("title/mutables.json"));
    EXPECT_GT(vars.StartingRolls(), 0);
    EXPECT_GT(vars.StartingRides(), 0);
    EXPECT_GT(vars.StartingMoney(), 0);
    EXPECT_GT(vars.DiceRefillTime(), 0);
    EXPECT_GE(vars.MaxDice(), vars.StartingRolls());
    EXPECT_GT(vars.MoneyPerPassGO(), 0);
    // These two stop the test on a short table, because the rent lookups below would throw
    // out_of_range.
    ASSERT_GE(vars.tileCosts.size(), 3u);
    ASSERT_GE(vars.tileRent.size(), 4u);
    // Dearer levels earn more rent.
    EXPECT_LT(vars.GetTileRentAmount(1), vars.GetTileRentAmount(2));
    EXPECT_LT(vars.GetTileRentAmount(2), vars.GetTileRentAmount(3));
}

TEST(GameVariables, ShippedVersionIsDottedIntegers) {
    // A title-data file holds the value's JSON: for the version, a JSON string.
    const std::string version =
        common::json::Document::Parse(gametest::ReadAsset("title/version.json"))
            .Root()
            .AsString("version");
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_NE(version.front(), '.');
    EXPECT_NE(version.back(), '.');
}

}  // namespace
