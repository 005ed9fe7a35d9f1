// The delivery run on the manual clock: when orders come and how many may be open, the
// pick-up and drop-off zones' 1.5 seconds and what leaving early costs, spoiling, the practice
// run's end, the timed run's end texts and high score, and the run reported once per showing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/board/CategoryTile.h"
#include "game/content/Enumerations.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_UIManager.h"
#include "game/minigames/delivery/Env_House.h"
#include "game/minigames/delivery/Env_Restaurant.h"
#include "game/minigames/delivery/FoodManage.h"
#include "tests/game/minigames/delivery/DeliveryFixture.h"

namespace gametest {
namespace {

using Enumerations::CustomEventEnum;

std::string EndText(const delivery::CityDelivery_UIManager& ui) {
    return ui.EndGameTxt->text();
}

const EventValue* Field(const EventData& data, const std::string& key) {
    for (const auto& [k, v] : data) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

class DeliveryRunTest : public DeliveryFixture {};

TEST_F(DeliveryRunTest, TheFirstOrderComesOneSecondInThenEveryFiveAndAtMostThreeAreOpen) {
    Show();
    Advance(3);
    EXPECT_TRUE(food->theOrderList.empty()) << "nothing happens before the start";
    StartRun();
    Advance(0.9);
    EXPECT_EQ(food->theOrderList.size(), 0u);
    Advance(0.2);
    ASSERT_EQ(food->theOrderList.size(), 1u);
    EXPECT_TRUE(BusyRestaurant().isBusy);
    EXPECT_TRUE(BusyRestaurant().mTriggers->activeSelf()) << "its pick-up zone is open";
    Advance(5);
    EXPECT_EQ(food->theOrderList.size(), 2u);
    Advance(5);
    EXPECT_EQ(food->theOrderList.size(), 3u);
    Advance(5);
    EXPECT_EQ(food->theOrderList.size(), 3u) << "a fourth is never made";
    EXPECT_LT(food->randomRequestTimer, 1.0f) << "the due request still restarts the timer";
    // Orders never collected never spoil.
    Advance(60);
    EXPECT_EQ(food->theOrderList.size(), 3u);
}

TEST_F(DeliveryRunTest, LeavingAZoneBeforeOneAndAHalfSecondsStartsThePickUpAgain) {
    Show();
    StartRun();
    Advance(1.2);
    ASSERT_EQ(food->theOrderList.size(), 1u);
    delivery::Env_Restaurant& restaurant = BusyRestaurant();
    PlaceRiderAtZoneOf(restaurant.gameObject(), "Pick-up Zone");
    EXPECT_TRUE(restaurant.isPickingUp);
    EXPECT_TRUE(restaurant.pickUpText->activeSelf());
    Advance(1.35);
    PlaceRider(city->rider.x, city->rider.y);
    EXPECT_FALSE(restaurant.isPickingUp);
    EXPECT_FALSE(food->theOrderList.front().pickedUp);
    PlaceRiderAtZoneOf(restaurant.gameObject(), "Pick-up Zone");
    Advance(1.35);
    EXPECT_FALSE(food->theOrderList.front().pickedUp) << "the second visit started from zero";
    Advance(0.3);
    ASSERT_TRUE(food->theOrderList.front().pickedUp);
    EXPECT_FALSE(restaurant.isBusy);
    delivery::Env_House* house = food->House(food->theOrderList.front().houseID);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->isOrdering);
    EXPECT_TRUE(house->mTriggers->activeSelf()) << "its drop-off zone opens";
    EXPECT_TRUE(food->CurrentFoodInform->activeSelf()) << "the HUD lists the carried dish";
    EXPECT_GE(Played("MainFoodPickUp") + Played("DessertPickUp"), 1);
}

TEST_F(DeliveryRunTest, ACarriedDishSpoilsAfterItsTimeAndCostsOnlyTheOrder) {
    Show();
    StartRun();
    Advance(1.2);
    const delivery::FoodOrder order = food->theOrderList.front();
    PlaceRiderAtZoneOf(BusyRestaurant().gameObject(), "Pick-up Zone");
    Advance(1.6);
    PlaceRider(city->rider.x, city->rider.y);
    ASSERT_TRUE(food->theOrderList.front().pickedUp);
    const float period = food->Food(order.foodID)->ExpiredPeriod;
    // About to spoil: the warning ramps up on its track.
    Advance(period * 0.75);
    EXPECT_EQ(Played("Expiring"), 1);
    Advance(period * 0.25 + 0.2);
    for (const delivery::FoodOrder& o : food->theOrderList) {
        EXPECT_FALSE(o.pickedUp && o.houseID == order.houseID) << "the spoiled dish is gone";
    }
    EXPECT_FALSE(food->House(order.houseID)->isOrdering);
    EXPECT_EQ(Played("Expired"), 1);
    EXPECT_EQ(game->currentScore, 0);
}

TEST_F(DeliveryRunTest, ThePracticeRunEndsOnTheFifthDeliveryAndUnlocksTheTile) {
    Show();
    ASSERT_TRUE(game->isFirstTime);
    StartRun();
    int delivered = 0;
    for (int attempt = 0; attempt < 30 && delivered < 5; ++attempt) {
        Advance(1.2);
        if (DeliverOne()) {
            ++delivered;
        }
    }
    ASSERT_EQ(delivered, 5);
    EXPECT_TRUE(ui->EndGamePanel->activeSelf());
    EXPECT_EQ(EndText(*ui), "You have completed your\ndeliveries.");
    EXPECT_TRUE(prefs().HasKey(delivery::NOT_FIRST_KEY));
    EXPECT_FALSE(prefs().HasKey(delivery::HIGH_SCORE_KEY));
    EXPECT_TRUE(tile->isL2ContentSeen);
    EXPECT_EQ(reports.Count(CustomEventEnum::MINIGAME_ENDS), 0)
        << "the practice run is not reported";
    EXPECT_EQ(engine.time().timeScale(), 0);

    // The next reset in the same showing is already a timed run's, with the score back at 0.
    ui->Restart();
    ASSERT_EQ(reports.Count(CustomEventEnum::MINIGAME_ENDS), 1);
    const EventData& data = reports.entries.back().data;
    EXPECT_EQ(std::get<bool>(*Field(data, "Pass/Fail")), false);
    EXPECT_EQ(std::get<bool>(*Field(data, "HighScoreBeaten")), false);
    EXPECT_EQ(std::get<std::string>(*Field(data, "TileID")), "F5");
}

struct EndCase {
    int previousHighScore;  // -1: none stored
    int deliveries;
    const char* text;
    bool beaten;
};

class TimedRunEndTest : public DeliveryFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TimedRunEndTest, TheClockEndsTheRunWithItsTextAndReport) {
    const EndCase c = GetParam();
    prefs().SetString(delivery::NOT_FIRST_KEY, "true");
    if (c.previousHighScore >= 0) {
        prefs().SetInt(delivery::HIGH_SCORE_KEY, c.previousHighScore);
    }
    Show();
    ASSERT_FALSE(game->isFirstTime);
    StartRun();
    for (int attempt = 0; attempt < 20 && game->currentScore < c.deliveries; ++attempt) {
        Advance(1.2);
        DeliverOne();
    }
    ASSERT_EQ(game->currentScore, c.deliveries);
    Advance(game->timeLeft() + 0.1);
    EXPECT_TRUE(ui->EndGamePanel->activeSelf());
    EXPECT_EQ(EndText(*ui), c.text);
    ASSERT_EQ(reports.Count(CustomEventEnum::MINIGAME_ENDS), 1);
    const EventData& data = reports.entries.back().data;
    EXPECT_EQ(std::get<bool>(*Field(data, "Pass/Fail")), c.deliveries > 0);
    EXPECT_EQ(std::get<bool>(*Field(data, "HighScoreBeaten")), c.beaten);
    EXPECT_EQ(prefs().GetInt(delivery::HIGH_SCORE_KEY, -1),
              c.beaten ? c.deliveries : c.previousHighScore);
    EXPECT_TRUE(tile->isL2ContentSeen);

    // A restart and the exit in the same showing send nothing more.
    ui->Restart();
    game->HandleExitGame();
    EXPECT_EQ(reports.Count(CustomEventEnum::MINIGAME_ENDS), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TimedRunEndTest,
    ::testing::Values(
        EndCase{-1, 0, "You have completed 0\ndeliveries in 60 seconds.", false},
        EndCase{-1, 2, "You have completed 2\ndeliveries in 60 seconds.\n\n<b>NEW HIGH SCORE!</b>",
                true},
        EndCase{2, 2,
                "You have completed 2\ndeliveries in 60 seconds.\n\nYour previous high score "
                "was: 2",
                false},
        EndCase{1, 2, "You have completed 2\ndeliveries in 60 seconds.\n\n<b>NEW HIGH SCORE!</b>",
                true}));

TEST_F(DeliveryRunTest, ExitingMidRunStoresABeatenHighScoreAndReportsTheRun) {
    prefs().SetString(delivery::NOT_FIRST_KEY, "true");
    Show();
    StartRun();
    Advance(1.2);
    ASSERT_TRUE(DeliverOne());
    game->HandleExitGame();
    EXPECT_EQ(prefs().GetInt(delivery::HIGH_SCORE_KEY, -1), 1);
    ASSERT_EQ(reports.Count(CustomEventEnum::MINIGAME_ENDS), 1);
    EXPECT_EQ(std::get<bool>(*Field(reports.entries.back().data, "HighScoreBeaten")), true);
    EXPECT_TRUE(food->theOrderList.empty());
    EXPECT_FALSE(game->isPlaying);
}

TEST_F(DeliveryRunTest, PausingStopsTheClockTheOrdersAndTheGameTracks) {
    prefs().SetString(delivery::NOT_FIRST_KEY, "true");
    Show();
    StartRun();
    Advance(2);
    const float passed = game->timePassed;
    const std::size_t orders = food->theOrderList.size();
    ui->PauseTime();
    EXPECT_EQ(engine.time().timeScale(), 0);
    Advance(30);
    EXPECT_FLOAT_EQ(game->timePassed, passed);
    EXPECT_EQ(food->theOrderList.size(), orders);
    ui->ResumeTime();
    Advance(1);
    EXPECT_GT(game->timePassed, passed + 0.9f);
}

}  // namespace
}  // namespace gametest
