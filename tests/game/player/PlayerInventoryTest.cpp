/*
 * Checks how PlayerInventory changes its balances, roll countdown, tiles, titles, tokens and
 * rewards, and what it reports and saves as it does so. Two clocks matter: taking a roll at the
 * cap stamps the countdown from the device clock, while the refill check compares the due time
 * with the backend's clock. Tests install an inventory through the fixture, act on it through the
 * returned reference, then read its getters, the recorded cloud saves, the prefs or the log. Those
 * that count saves clear the cloud after installing, so that only the calls under test are
 * counted.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/game/support/GameFixture.h"

namespace {

using Enumerations::AchievementTitle;
using Enumerations::ResourceType;

// Title data with a cap of 5 rolls and a refill every 600 seconds.
constexpr const char* VARS = R"({"diceCap": 5, "diceRefillTime": 600})";

// Loads the dice settings before each test, so every expectation of a cap of 5 or a 600-second
// wait rests on VARS unless the test loads others.
class PlayerInventoryTest : public gametest::GameFixture {
protected:
    void SetUp() override { LoadVars(VARS); }
    // Integer division drops the milliseconds, which gives whole seconds like the inventory's
    // timestamps.
    std::int64_t DeviceNow() const { return clock.UtcMilliseconds() / 1000; }
    // Reads the backend's clock afresh on each call, so a test that changes serverUnixTime sees
    // the new value here.
    std::int64_t t() const { return backend->serverUnixTime; }
};

TEST_F(PlayerInventoryTest, TakingARollAtTheCapStartsTheCountdownOnce) {
    // The leading constructor arguments are rides, rolls and money. The due time of 123 is a stale
    // value that the first roll taken must overwrite.
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 5, 0, /*nextRollTs=*/123, {}));
    clock.Advance(42.0);
    inv.Decrement(ResourceType::ROLL);
    EXPECT_EQ(inv.rollsBalance(), 4);
    EXPECT_EQ(inv.rollCDStartTimestamp(), DeviceNow());
    EXPECT_EQ(inv.rollRefillTimestamp(), DeviceNow() + 600);
    // Both stamps are kept before the clock moves on. If the second roll restarted the countdown,
    // they would come out 10 seconds later.
    const auto start = inv.rollCDStartTimestamp();
    const auto due = inv.rollRefillTimestamp();
    clock.Advance(10.0);
    inv.Decrement(ResourceType::ROLL);
    EXPECT_EQ(inv.rollsBalance(), 3);
    EXPECT_EQ(inv.rollCDStartTimestamp(), start);
    EXPECT_EQ(inv.rollRefillTimestamp(), due);
}

TEST_F(PlayerInventoryTest, NegativeIncrementAtTheCapStartsTheCountdownToo) {
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 5, 0, 123, {}));
    // A negative amount passed to Increment goes from 5 to 4 and replaces the due time of 123,
    // just as the single-step Decrement does.
    inv.Increment(ResourceType::ROLL, -1);
    EXPECT_EQ(inv.rollsBalance(), 4);
    EXPECT_EQ(inv.rollRefillTimestamp(), DeviceNow() + 600);
    // Decrement by an amount never touches the countdown.
    PlayerInventory& other = UseInventory(PlayerInventory(0, 5, 0, 123, {}));
    // Going from 5 to 3 leaves the cap too, yet this overload keeps the old due time of 123.
    other.Decrement(ResourceType::ROLL, 2);
    EXPECT_EQ(other.rollsBalance(), 3);
    EXPECT_EQ(other.rollRefillTimestamp(), 123);
}

// One starting state and the state expected after a single AddRollIfTsPassed call. Due times are
// offsets from the backend clock, so the cases hold whatever that clock reads.
struct RefillCase {
    const char* name;
    std::int32_t rolls;
    std::int64_t dueOffset;  // nextRollTimestamp - backend clock
    std::int32_t rollsAfter;
    std::int64_t dueOffsetAfter;
    std::size_t saves;
};

class RefillTest : public PlayerInventoryTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, OneFrameCatchesUpToTheCap) {
    const RefillCase& c = GetParam();
    PlayerInventory& inv = UseInventory(PlayerInventory(0, c.rolls, 0, t() + c.dueOffset, {}));
    cloud.Clear();
    // A single call must loop over all missed refills, moving the due time on by 600 seconds for
    // each roll added.
    inv.AddRollIfTsPassed();
    EXPECT_EQ(inv.rollsBalance(), c.rollsAfter);
    EXPECT_EQ(inv.rollRefillTimestamp() - t(), c.dueOffsetAfter);
    EXPECT_EQ(cloud.saves().size(), c.saves);  // one save per roll
}

// In two_due the due time is 601 seconds past: the first roll moves it to -1, which is still past,
// and the second to 599, so 2 becomes 4 with two saves. In long_absence_stops_at_cap five steps of
// 600 turn -3000 into 0 as the rolls reach 5. A due time equal to the clock does not count as
// passed, and a full inventory keeps even a long-past due time.
INSTANTIATE_TEST_SUITE_P(Cases, RefillTest,
                         ::testing::Values(RefillCase{"one_due", 4, -1, 5, 599, 1},
                                           RefillCase{"long_absence_stops_at_cap", 0, -3000, 5, 0,
                                                      5},
                                           RefillCase{"due_exactly_now_waits", 3, 0, 3, 0, 0},
                                           RefillCase{"two_due", 2, -601, 4, 599, 2},
                                           RefillCase{"full_does_nothing", 5, -5000, 5, -5000, 0}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(PlayerInventoryTest, NoRefillWhileTheBackendClockIsUnset) {
    // The due time is earlier than -1 as well, so a plain comparison of times would grant rolls.
    // Only treating -1 as an unset clock keeps the balance at 0.
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 0, 0, -100000, {}));
    backend->serverUnixTime = -1;
    inv.AddRollIfTsPassed();
    EXPECT_EQ(inv.rollsBalance(), 0);
}

TEST_F(PlayerInventoryTest, RollsAreCappedRidesAndMoneyAreNot) {
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 3, 0));
    // 3 + 10 is cut to the cap of 5, and the single-step overload below must respect the same cap.
    inv.Increment(ResourceType::ROLL, 10);
    EXPECT_EQ(inv.rollsBalance(), 5);
    inv.Increment(ResourceType::ROLL);
    EXPECT_EQ(inv.rollsBalance(), 5);
    inv.Increment(ResourceType::RIDES, 10);
    inv.Increment(ResourceType::RIDES);
    EXPECT_EQ(inv.ridesBalance(), 11);
    inv.Decrement(ResourceType::MONEY, 30);
    EXPECT_EQ(inv.moneyBalance(), -30);  // callers check before spending
}

// Signed overflow is undefined behaviour in C++, so the sum has to be limited before it leaves the
// 32-bit range.
TEST_F(PlayerInventoryTest, BalancesStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    struct Case {
        ResourceType resource;
        std::int32_t start;
        std::int32_t amount;  // added, then the step of one more
        std::int32_t expected;
    };
    // The cases reach each end from near and from far: MAX - 1 plus 5 stops at MAX, and MIN + 1
    // minus 5 stops at MIN. Rolls are left out because their cap applies first.
    const Case cases[] = {
        {ResourceType::MONEY, 6000, MAX, MAX},   {ResourceType::MONEY, MAX, 1, MAX},
        {ResourceType::RIDES, MAX - 1, 5, MAX},  {ResourceType::MONEY, -10, MIN, MIN},
        {ResourceType::RIDES, MIN + 1, -5, MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        const bool money = c.resource == ResourceType::MONEY;
        PlayerInventory& inv =
            UseInventory(PlayerInventory(money ? 0 : c.start, 0, money ? c.start : 0));
        // Reads the balance anew on each call, so the same lambda serves before and after the
        // extra step.
        const auto balance = [&] { return money ? inv.moneyBalance() : inv.ridesBalance(); };
        inv.Increment(c.resource, c.amount);
        EXPECT_EQ(balance(), c.expected);
        // The extra step goes the same way as the amount, which tests the single-step overloads at
        // the limit as well.
        if (c.amount > 0) {
            inv.Increment(c.resource);
        } else {
            inv.Decrement(c.resource);
        }
        EXPECT_EQ(balance(), c.expected) << "one step past the end";
    }
}

TEST_F(PlayerInventoryTest, AddingRollsNeverLowersTheBalance) {
    // Before the economy has loaded the cap reads 0; a pushed grant must not wipe the rolls.
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 4, 0));
    // The cap drops to 0 only after the inventory holds 4 rolls. Simply taking the smaller of 4 +
    // 2 and the cap would leave 0.
    LoadVars(R"({"diceCap": 0})");
    inv.Increment(ResourceType::ROLL, 2);
    EXPECT_EQ(inv.rollsBalance(), 4);
    inv.Increment(ResourceType::ROLL);
    EXPECT_EQ(inv.rollsBalance(), 4);
}

TEST_F(PlayerInventoryTest, EventsCarryTheNewBalanceAndComeBeforeTheSave) {
    PlayerInventory& inv = UseInventory(PlayerInventory(2, 1, 100));
    cloud.Clear();
    // Declared before the subscriptions because their handlers capture it by reference. Locals are
    // destroyed in reverse order, so it outlives them.
    std::vector<std::string> seen;
    engine::ScopedSubscription<std::int32_t> money(GameManager::onMoneyChanged, [&](int v) {
        // The save count is taken while the handler runs. Zero here proves that listeners hear of
        // the new balance before it is saved.
        seen.push_back("money " + std::to_string(v) + " after " +
                       std::to_string(cloud.saves().size()) + " saves");
    });
    engine::ScopedSubscription<std::int32_t> rides(
        GameManager::onRidesChanged, [&](int v) { seen.push_back("rides " + std::to_string(v)); });
    engine::ScopedSubscription<std::int32_t> rolls(
        GameManager::onRollsChanged, [&](int v) { seen.push_back("rolls " + std::to_string(v)); });
    inv.Increment(ResourceType::MONEY, 50);
    inv.Decrement(ResourceType::RIDES);
    inv.Decrement(ResourceType::ROLL);
    EXPECT_EQ(seen, (std::vector<std::string>{"money 150 after 0 saves", "rides 1", "rolls 0"}));
    // Three changes give three saves, and the first already holds the new balance of 150. ASSERT
    // stops the test before the indexing below if any is lacking.
    ASSERT_EQ(cloud.saves().size(), 3u);
    EXPECT_EQ(cloud.saves()[0].money, 150);
    EXPECT_EQ(cloud.saves()[2].rolls, 0);
}

TEST_F(PlayerInventoryTest, UnknownResourceChangesNothingButStillSaves) {
    PlayerInventory& inv = UseInventory(PlayerInventory(1, 2, 3));
    cloud.Clear();
    // The casts produce values that match no balance. Both calls must still reach the save, hence
    // two saves with all three balances unchanged.
    inv.Increment(static_cast<ResourceType>(7), 5);
    inv.Decrement(static_cast<ResourceType>(-1));
    EXPECT_EQ(inv.ridesBalance(), 1);
    EXPECT_EQ(inv.rollsBalance(), 2);
    EXPECT_EQ(inv.moneyBalance(), 3);
    EXPECT_EQ(cloud.saves().size(), 2u);
}

TEST_F(PlayerInventoryTest, OwnedTilesKeepOrderAndTakeTheLevelAsGiven) {
    PlayerInventory& inv = UseInventory(PlayerInventory());
    inv.SetTileOwned("x", 3);
    inv.SetTileOwned("a", 1);
    // Setting an owned tile again replaces its level, even with a lower one, and keeps its
    // original place in the order.
    inv.SetTileOwned("x", 2);
    ASSERT_EQ(inv.tilesOwned().size(), 2u);
    EXPECT_EQ(inv.tilesOwned().begin()->first, "x");
    EXPECT_EQ(*inv.tilesOwned().Find("x"), 2);
    EXPECT_TRUE(log.Sink().Contains("Setting tileid x owned"));
    inv.SetTileOwned("b", 3);
    // The sum of the levels now held: x at 2, a at 1 and b at 3.
    EXPECT_EQ(inv.AccumulatedUpgrades(), 6);
    EXPECT_EQ(PlayerInventory().AccumulatedUpgrades(), 0);
}

TEST_F(PlayerInventoryTest, TitlesAreFlagsAndTheirDigitsAreStored) {
    PlayerInventory& inv = UseInventory(PlayerInventory());
    inv.SetAchievementYes(AchievementTitle::CRAZY_RICH);
    // Each title owns one fixed digit, and this one is the last of five. Later titles set their
    // own digits without clearing it.
    EXPECT_EQ(prefs->GetString("achievements"), "00001");
    inv.SetAchievementYes(AchievementTitle::FOODIE_KING);
    inv.SetAchievementYes(AchievementTitle::KIASU_HOARDER);
    EXPECT_EQ(prefs->GetString("achievements"), "10101");
    EXPECT_TRUE(inv.HasAchievement(AchievementTitle::KIASU_HOARDER));
    EXPECT_FALSE(inv.HasAchievement(AchievementTitle::INFLUENCER));
}

TEST_F(PlayerInventoryTest, TokensAreNotDuplicatedAndNotSaved) {
    PlayerInventory& inv = UseInventory(PlayerInventory());
    cloud.Clear();
    inv.AddNewToken("chilli crab");
    inv.AddNewToken("chilli crab");
    // The second call logs an error and leaves the list alone. Neither call saves, so storing a
    // bought token is up to the caller.
    EXPECT_EQ(inv.tokensOwned(), (std::vector<std::string>{"chilli crab"}));
    EXPECT_TRUE(log.Sink().Contains("this token skin is already owned!", engine::LogLevel::Error));
    EXPECT_TRUE(cloud.saves().empty());
}

TEST_F(PlayerInventoryTest, RewardsAreAppendedEvenTwiceAndSaved) {
    PlayerInventory& inv = UseInventory(PlayerInventory());
    cloud.Clear();
    const Reward sample(true);
    inv.AddRewardToInventory(sample, "L3");
    inv.AddRewardToInventory(sample, "L3");
    ASSERT_EQ(inv.rewardsOwned().size(), 2u);
    EXPECT_EQ(inv.rewardsOwned()[1], sample);
    EXPECT_EQ(cloud.saves().size(), 2u);
}

TEST_F(PlayerInventoryTest, ConstructorsStartTheCountdownFromTheBackendClock) {
    clock.Advance(5.0);
    // Without given times, the due time comes from the backend clock plus the refill time, while
    // the start comes from the device clock.
    const PlayerInventory fresh(1, 2, 3);
    EXPECT_EQ(fresh.rollRefillTimestamp(), t() + 600);
    EXPECT_EQ(fresh.rollCDStartTimestamp(), DeviceNow());
    EXPECT_EQ(fresh.TitlesArray(), (PlayerInventory::Titles{0, 0, 0, 0, 0}));
    // The last two arguments are the due time and then the start, and both are kept as given.
    const PlayerInventory given(1, 2, 3, OwnedTiles{{"k", 1}}, "", {"hat"}, {1, 0, 1, 0, 0}, 77,
                                66);
    EXPECT_EQ(given.rollRefillTimestamp(), 77);
    EXPECT_EQ(given.rollCDStartTimestamp(), 66);
    EXPECT_EQ(given.tokensOwned(), (std::vector<std::string>{"hat"}));
    // This form takes only a due time, so the countdown start stays 0.
    const PlayerInventory timed(1, 2, 3, 99, {});
    EXPECT_EQ(timed.rollCDStartTimestamp(), 0);
    // The reward-list form shares the list.
    auto shared = std::make_shared<RewardsWrapper>();
    // The inventory holds the same list object rather than a copy, so a reward pushed through the
    // caller's pointer afterwards shows up in it.
    PlayerInventory sharing(0, 0, 0, {}, shared, {}, {});
    shared->rwdsArr.push_back(Reward(true));
    EXPECT_EQ(sharing.rewardsOwned().size(), 1u);
}

}  // namespace
