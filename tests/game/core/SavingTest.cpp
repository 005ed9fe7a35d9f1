/*
 * Follows a balance change into the local preference store and the recorded cloud saves, and
 * checks the two cases where the cloud gets nothing: a bare WriteToPP and a manager without a
 * record.
 */
#include <gtest/gtest.h>

#include "tests/game/support/GameFixture.h"

namespace {

class SavingTest : public gametest::GameFixture {};

TEST_F(SavingTest, SaveWritesTheStoreAndThenTheCloud) {
    LoadVars();
    backend->serverUnixTime = 1767226000;
    PlayerInventory& inv = UseInventory(PlayerInventory(2, 3, 400));
    // Increment triggers the save by itself; no save call is made here.
    inv.Increment(Enumerations::ResourceType::MONEY, 100);
    ASSERT_EQ(cloud.saves().size(), 1u);
    const auto& save = cloud.saves()[0];
    EXPECT_EQ(save.money, 500);
    EXPECT_EQ(save.rolls, 3);
    EXPECT_EQ(save.rides, 2);
    // The same text in both places.
    EXPECT_EQ(prefs->GetString("pd"), save.saveData);
    // And it is the store's durable content: a second store on the same file reads it.
    engine::PreferenceStore reopened(folder.path());
    PlayerData loaded;
    // Loading returns the time stored in the text, here the server time set above.
    EXPECT_EQ(loaded.UnwrapAndLoadFromJson(reopened.GetString("pd")), 1767226000);
    EXPECT_EQ(loaded.inventory().moneyBalance(), 500);
}

TEST_F(SavingTest, WriteToPPAloneDoesNotReachTheCloud) {
    UseInventory(PlayerInventory(1, 1, 1));
    gm->WriteToPP();
    EXPECT_TRUE(prefs->HasKey("pd"));
    EXPECT_TRUE(cloud.saves().empty());
}

TEST_F(SavingTest, NothingToSaveWithoutARecord) {
    gm->WriteAndSaveToPP();
    EXPECT_FALSE(prefs->HasKey("pd"));
    EXPECT_TRUE(cloud.saves().empty());
}

}  // namespace
