// The chance tile: its landing, the information view and its button, the weighted draw, the
// wheel and every prize it can grant; and the weighted randomizer on its own.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "game/board/WeightedRandomizer.h"
#include "game/tile_events/TileEventsViewController.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

using Enumerations::CustomEventEnum;
using Enumerations::GameState;

class ChanceTest : public BoardScene {
protected:
    // Lands on "CH1" and opens the information view.
    void LandOnChance() {
        // Two dice showing 1 and 1 carry the token from tile 0 to tile 2, the chance tile.
        PlaceToken(0);
        Roll(1, 1);
        ASSERT_TRUE(AdvanceUntil([&] { return front.VisiblePopup() == "Chance Landed"; }));
        // Dismissing the landing popup is what brings up the information view.
        ASSERT_TRUE(front.HidePopup());
    }
};

TEST_F(ChanceTest, LandingReleasesTheWalkAndTheButtonSpinsTheWheelOnTheDrawnPrize) {
    LandOnChance();
    EXPECT_EQ(front.ReportsOf(CustomEventEnum::LAND_TILE, false).back(),
              (EventData{{"tile_category", "CHANCE"},
                         {"tile_slug", MainTile(2).tileName},
                         {"zone_slug", "main"}}));
    EXPECT_EQ(state(), GameState::CONTENT);
    EXPECT_TRUE(front.IsViewShown("UIDump", "Chance/Info"));
    // The walk has ended: its feedback was raised before the draw.
    Advance(0.2);
    EXPECT_FALSE(token().pauseCoroutine);

    // Seeded after the landing, because the dice use the same shared generator and would otherwise
    // spend the numbers meant for the prize.
    SeedPrize("roll2");
    ASSERT_TRUE(front.PressButton("Tester", "Chance/Wheel"));
    EXPECT_FALSE(front.IsViewShown("UIDump", "Chance/Info"));
    EXPECT_TRUE(front.IsViewShown("UIDump", "Chance/Wheel"));
    EXPECT_EQ(front.Count("wheel 5 roll2"), 1u);
    // The button is free again for the next landing's own handler.
    EXPECT_FALSE(front.ButtonHasListener("Tester", "Chance/Wheel"));
}

// The last three fields are the amounts the claim must add. The money row holds 0 there because
// its amount is random and is read from the popup's text.
struct PrizeCase {
    const char* prize;
    const char* shown;  // the popup's text; "" for the money prize, checked by pattern
    std::int32_t rolls, rides, money;
};

class PrizeTest : public ChanceTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(PrizeTest, TheWheelsPrizeIsShownAndGrantedOnClaim) {
    inv().Decrement(Enumerations::ResourceType::ROLL, 5);
    LandOnChance();
    // Read after the landing, so whatever the roll itself cost is not mistaken for part of the
    // prize.
    const std::int32_t rolls = inv().rollsBalance();
    SeedPrize(GetParam().prize);
    front.PressButton("Tester", "Chance/Wheel");
    // The prize was drawn when the button was pressed; stopping the wheel is what shows it.
    ASSERT_TRUE(front.StopWheel());
    ASSERT_EQ(front.VisiblePopup(), "Chance Prize");
    EXPECT_EQ(front.Count("sound Effects/Chance_Lucky_Draw_Getting_Reward"), 1u);
    const std::string text = PopupLabels().at(0);
    int amount = 0;
    if (*GetParam().shown != '\0') {
        EXPECT_EQ(text, GetParam().shown);
    } else {
        std::smatch m;
        // The dollar sign is escaped because a bare one would mean the end of the text. The group
        // captures the digits, so "You've won Quorvale$120!" gives 120.
        ASSERT_TRUE(std::regex_match(text, m, std::regex(R"(You've won Quorvale\$(\d+)!)")))
            << text;
        amount = std::stoi(m[1]);
        EXPECT_GE(amount, 20);
        EXPECT_LE(amount, 200);
    }
    ASSERT_TRUE(front.PressPopupButton(0));
    EXPECT_EQ(inv().rollsBalance(), rolls + GetParam().rolls);
    EXPECT_EQ(inv().ridesBalance(), 1 + GetParam().rides);
    // The amount named in the popup must be the amount paid: a popup offering 120 takes the
    // starting 5000 to 5120. For the other prizes the amount stays 0 and the balance must not
    // move.
    EXPECT_EQ(inv().moneyBalance(), 5000 + GetParam().money + amount);
}

// The prizes "go" and "real" have tests of their own below, as one starts a walk and the other
// needs an answer from the backend.
INSTANTIATE_TEST_SUITE_P(Prizes, PrizeTest,
                         ::testing::Values(PrizeCase{"ride", "You've won A FREE RIDE!", 0, 1, 0},
                                           PrizeCase{"roll1", "You've won A FREE ROLL!", 1, 0, 0},
                                           PrizeCase{"roll2", "You've won 2 FREE ROLLS!", 2, 0, 0},
                                           PrizeCase{"money", "", 0, 0, 0}),
                         [](const auto& p) { return std::string(p.param.prize); });

TEST_F(ChanceTest, AdvanceToGoWalksToTheStartTileAndPaysThePassGoMoney) {
    LandOnChance();
    SeedPrize("go");
    front.PressButton("Tester", "Chance/Wheel");
    front.StopWheel();
    EXPECT_EQ(PopupLabels().at(0), "You've won ADVANCE TO GO!");
    front.PressPopupButton(0);
    ASSERT_TRUE(AdvanceUntil([&] { return front.VisiblePopup() == "Passed GO"; }, 5.0));
    // The token really walks on from tile 2 to the start tile, which is why the test has to run
    // frames after the claim.
    EXPECT_EQ(token().currentTile.Get(), &MainTile(0));
    front.HidePopup();
    front.FinishBanners();
    // The start was 5000, so passing GO paid 2000. The balance is read once the popup is hidden
    // and the banners have finished.
    EXPECT_EQ(inv().moneyBalance(), 7000);
}

TEST_F(ChanceTest, ARealPrizeComesFromTheBackendAndOpensTheRewardScreen) {
    LandOnChance();
    SeedPrize("real");
    front.PressButton("Tester", "Chance/Wheel");
    front.StopWheel();
    // Nothing shows until the backend answers.
    EXPECT_EQ(front.VisiblePopup(), "");
    ASSERT_EQ(front.pendingCalls().size(), 1u);
    EXPECT_EQ(front.pendingCalls()[0].functionName, "ChanceTilesServer");
    front.AnswerCall(0, R"({"rewardKey":"Chance_CinemaTicket","rewardName":"Cinema ticket"})");
    // The reward enters the inventory when the answer arrives, before the player presses the
    // popup's button; the press just opens the reward screen.
    ASSERT_EQ(inv().rewardsOwned().size(), 1u);
    EXPECT_EQ(inv().rewardsOwned()[0].source, "chance");
    EXPECT_EQ(inv().rewardsOwned()[0].rwdTag, "Chance Tile Reward");
    EXPECT_EQ(PopupLabels().at(0), "You've won Cinema ticket!");
    front.PressPopupButton(0);
    EXPECT_EQ(front.Count("L3 reward Cinema ticket"), 1u);
}

TEST_F(ChanceTest, AFailedRealPrizeShowsAndGrantsNothing) {
    // Called directly, without a landing or a wheel, since the handling of the failed request is
    // all that matters here.
    objects.events->ShowWinningChancePrize("real");
    front.FailCall(0, "Timeout");
    EXPECT_EQ(front.VisiblePopup(), "");
    EXPECT_TRUE(inv().rewardsOwned().empty());
}

TEST_F(ChanceTest, BoosterAndUnknownKeysChangeNoResource) {
    objects.events->ShowWinningChancePrize("booster");
    EXPECT_EQ(PopupLabels().at(0), "You've won A BOOSTER!");
    front.PressPopupButton(0);
    objects.events->ShowWinningChancePrize("chest");
    // An unknown key has no prize text, so the placeholder stays in the sentence, and the popup
    // offers no button that can be pressed.
    EXPECT_EQ(PopupLabels().at(0), "You've won {0}!");
    EXPECT_FALSE(front.PressPopupButton(0));
    // The capture must be in place before the claim, because it is the log line that shows the
    // unknown key was turned away.
    engine::ScopedLogCapture capture;
    objects.events->ClaimPrize("chest", 5);
    EXPECT_TRUE(capture.Sink().Contains("You do not belong here >:("));
    // These are the values the scene's player starts with: 10 rolls, 1 ride and 5000 money.
    EXPECT_EQ(inv().rollsBalance(), 10);
    EXPECT_EQ(inv().ridesBalance(), 1);
    EXPECT_EQ(inv().moneyBalance(), 5000);
}

TEST(WeightedRandomizerTest, DrawsApproachTheWeights) {
    const std::map<std::string, std::int32_t> weights = {
        {"real", 15}, {"ride", 15}, {"money", 25}, {"roll1", 15}, {"roll2", 20}, {"go", 10}};
    // A fixed seed makes the draws repeat on each run, so the test cannot fail by chance.
    engine::Random::Shared().Seed(42);
    std::map<std::string, int> counts;
    constexpr int DRAWS = 20000;
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[WeightedRandomizer::From(weights).TakeOne()];
    }
    for (const auto& [key, weight] : weights) {
        // The weights add up to 100, so weight / 100 is the expected share. For "money" that is
        // 0.25, and 4700 to 5300 of the 20000 draws are accepted.
        EXPECT_NEAR(counts[key] / static_cast<double>(DRAWS), weight / 100.0, 0.015) << key;
    }
}

TEST(WeightedRandomizerTest, ZeroWeightIsNeverDrawnAndSortIsAscending) {
    // The zero weight sits next to a positive one, so a wrong comparison at the lower edge of the
    // range would let "a" through.
    const std::map<std::string, std::int32_t> weights = {{"a", 0}, {"b", 5}};
    engine::Random::Shared().Seed(7);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(WeightedRandomizer::From(weights).TakeOne(), "b");
    }
    const auto sorted = WeightedRandomizerOf<std::string>::Sort({{"x", 9}, {"y", 1}, {"z", 4}});
    // The order follows the weights and not the keys: 1, 4, 9 puts "x" last.
    EXPECT_EQ(sorted,
              (std::vector<std::pair<std::string, std::int32_t>>{{"y", 1}, {"z", 4}, {"x", 9}}));
}

}  // namespace
}  // namespace boardtest
