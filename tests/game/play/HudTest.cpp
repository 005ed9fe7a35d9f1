// The board's HUD, rides screen, jail screen and money banners on the board UI the scene
// builds, driven through the data core's balances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/Popup.h"
#include "engine/views/View.h"
#include "game/play/CollectRentAnimController.h"
#include "game/play/JailUIController.h"
#include "game/play/MainBoardUIController.h"
#include "game/play/MoneyFlight.h"
#include "game/play/RidesUIController.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

using Enumerations::GameState;
using Enumerations::ResourceType;

// The fixture puts a small known inventory into the game and lets one frame run. Tests then change
// balances through Inv() or call a controller directly, and read back label texts, sprites and
// active flags. Callbacks such as rollDiceAndTakeTurn are replaced by counters or recorders where
// a test needs to see that a call was made, or in which order.
class HudTest : public gametest::ScreensFixture {
protected:
    // The inventory holds no rides, ten rolls and no money, so tests count from zero: one added
    // ride reads "(1 x Rides remaining)". The inventory and the board slug are in place before
    // UsePlayerData runs, and the controller is picked up after the first frame.
    HudTest() {
        LoadVars();
        UseInventory(PlayerInventory(0, 10, 0));
        gm->currentPD->cBrd = "main";
        gm->UsePlayerData();
        Frames(1);
        c = hud.controller;
    }
    // A reference to the live inventory, not a copy: a change made through it reaches the HUD's
    // labels without a further call.
    PlayerInventory& Inv() { return gm->currentPD->inventory(); }
    // The Image must sit on the button's own object, since callers use the result without a null
    // check.
    engine::ui::Image* SpriteOf(const engine::Handle<engine::ui::Button>& b) {
        return b->gameObject().GetComponent<engine::ui::Image>();
    }
    // Matches the whole object name, prefix and slug together. An unknown slug gives null, which
    // the callers do not check for, so pass only slugs of boards in the list.
    engine::ui::Toggle* ToggleFor(RidesUIController& rides, const std::string& slug) {
        for (const auto& t : rides.rideToZoneToggles()) {
            if (t->gameObject().name() == RidesUIController::TOGGLE_PREFIX + slug) {
                return t.Get();
            }
        }
        return nullptr;
    }

    MainBoardUIController* c = nullptr;
};

// The tab is tied to the cap, not to an empty balance: one roll below the cap is enough to show
// it.
TEST_F(HudTest, CountdownTabShowsBelowTheRollCap) {
    const std::int32_t cap = backend->gameVars().diceCap;
    // With a cap of 1, the case cap - 1 would be the same as the case 0.
    ASSERT_GT(cap, 1);
    struct Case {
        std::int32_t rolls;
        bool tab;
    };
    // The order makes the tab appear, vanish again when the cap is reached, and come back at zero,
    // so both directions of the change are covered.
    for (const Case& k : {Case{cap, false}, Case{cap - 1, true}, Case{cap, false}, Case{0, true}}) {
        SCOPED_TRACE(k.rolls);
        // Moves from the present balance to the wanted one by the difference, for example a
        // decrement of 1 from cap to cap - 1. When the two are equal neither branch runs, and the
        // checks read what is already on screen.
        const std::int32_t now = Inv().rollsBalance();
        if (k.rolls < now) {
            Inv().Decrement(ResourceType::ROLL, now - k.rolls);
        } else if (k.rolls > now) {
            Inv().Increment(ResourceType::ROLL, k.rolls - now);
        }
        EXPECT_EQ(c->rollsBalDisplay->text(), std::to_string(k.rolls));
        EXPECT_EQ(c->diceCDTab->activeSelf(), k.tab);
        // The add-rolls button stays unpressable at each of these balances, even at zero rolls.
        EXPECT_FALSE(c->btn_addRolls->interactable());
    }
}

TEST_F(HudTest, SmallButtonsFollowTheBalances) {
    struct Case {
        const char* name;
        std::int32_t rides;
        std::int32_t money;
        // An index into the controller's smallButtonSprites, as is moneySprite below.
        std::size_t ridesSprite;
        bool ridesPressable;
        std::size_t moneySprite;
    };
    // Sprite 0 stands for an empty balance, 1 for money and 2 for rides. The rows with just one of
    // the two filled show that each button follows its own balance and not the other's.
    const Case cases[] = {
        {"nothing", 0, 0, 0, false, 0},
        {"a ride", 1, 0, 2, true, 0},
        {"money", 0, 250, 0, false, 1},
        {"both", 3, 5000, 2, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Feeds the view directly with five rolls; the inventory keeps its zero rides and money
        // and plays no part here.
        c->UpdateView(5, k.rides, k.money);
        EXPECT_EQ(SpriteOf(c->btn_addRides)->sprite.name,
                  c->smallButtonSprites[k.ridesSprite].name);
        EXPECT_EQ(c->btn_addRides->interactable(), k.ridesPressable);
        EXPECT_EQ(SpriteOf(c->btn_addMoney)->sprite.name,
                  c->smallButtonSprites[k.moneySprite].name);
        // Money changes this button's picture but does not make it pressable, unlike the rides
        // button.
        EXPECT_FALSE(c->btn_addMoney->interactable());
        EXPECT_EQ(c->ridesBalDisplay->text(), std::to_string(k.rides));
        EXPECT_EQ(c->moneyBalanceDisplay->text(), std::to_string(k.money));
    }
}

// The wallet's counter shows a balance whole however many digits it has: a long one is set
// smaller instead of being cut with "...".
TEST_F(HudTest, TheWalletShowsALongBalanceWhole) {
    // The test fonts are narrower than the game's: eight digits overfill the counter in them.
    for (const std::int32_t money : {5000, 105000, 12345678, 1234567890}) {
        SCOPED_TRACE(money);
        c->UpdateView(5, 1, money);
        Frames(1);
        engine::DrawList list;
        platform.ui.Render(list);
        const std::string digits = std::to_string(money);
        bool whole = false;
        for (const engine::DrawText& t : list.texts()) {
            whole |= t.utf8 == digits;
            // Looks for the first three digits followed by dots: 12345678 must not be drawn as
            // "123...". A cut that keeps more digits, such as "1234...", is left to the check
            // after the loop, which wants one text equal to the full number.
            EXPECT_EQ(t.utf8.find(digits.substr(0, 3) + "..."), std::string::npos) << t.utf8;
        }
        EXPECT_TRUE(whole) << "the wallet shows " << digits;
    }
}

TEST_F(HudTest, TheAddRidesButtonOpensTheRidesScreenByClick) {
    Inv().Increment(ResourceType::RIDES);
    Advance(0.1);
    // Stops here if the added ride did not enable the button, since the click below relies on it.
    ASSERT_TRUE(c->btn_addRides->interactable());
    Click(c->btn_addRides->gameObject());
    EXPECT_TRUE(hud.rides->gameObject().activeSelf());
}

TEST_F(HudTest, RidesScreenHidesTheCurrentBoardAndNamesTheChoice) {
    // Set after the fixture's start-up, so ShowRidesUI has to read the current board at the moment
    // it opens.
    gm->currentPD->cBrd = "flavour";
    RidesUIController& rides = *hud.rides;
    rides.ShowRidesUI();
    Frames(1);
    EXPECT_EQ(rides.locationText->text(), "Flavour District");
    // The list keeps a toggle for all five boards in this order. The current board's toggle is
    // switched off rather than removed, which is why index 1, flavour, is the one expected
    // inactive.
    const std::vector<std::string> order = {"main", "flavour", "heritage", "diviruz", "art"};
    ASSERT_EQ(rides.rideToZoneToggles().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(rides.rideToZoneToggles()[i]->gameObject().name(), "UIToggle - " + order[i]);
        EXPECT_EQ(rides.rideToZoneToggles()[i]->gameObject().activeSelf(), i != 1) << order[i];
    }
    EXPECT_FALSE(rides.bookRideButton->interactable());
    Click(ToggleFor(rides, "art")->gameObject());
    EXPECT_EQ(rides.destinationText->text(), "<b>Arts House</b>");
    EXPECT_EQ(rides.currSelectedBoard, "art");
    EXPECT_TRUE(rides.bookRideButton->interactable());
    // A second click on the chosen toggle takes the choice back: the prompt returns, the slug is
    // empty and booking is barred again.
    Click(ToggleFor(rides, "art")->gameObject());
    EXPECT_EQ(rides.destinationText->text(), "Select Destination");
    EXPECT_EQ(rides.currSelectedBoard, "");
    EXPECT_FALSE(rides.bookRideButton->interactable());
    // Shown again, the choice is gone.
    Click(ToggleFor(rides, "heritage")->gameObject());
    // The screen is still open at this point, so it is ShowRidesUI itself that clears the choice,
    // with no HideRidesUI in between.
    rides.ShowRidesUI();
    EXPECT_EQ(rides.currSelectedBoard, "");
    EXPECT_FALSE(ToggleFor(rides, "heritage")->isOn());
}

// One destination is always hidden (the board the player is on): the list holds the four
// others with no empty row left between the last and the book button.
TEST_F(HudTest, TheRidesListLeavesNoEmptyRowForTheHiddenBoard) {
    const auto rectOf = [](engine::GameObject& o) {
        return o.GetComponent<engine::ui::RectTransform>()->screenRect();
    };
    struct Case {
        const char* board;
        bool jail;
    };
    // Main and flavour hide different rows, the first and the second, so the gap is checked in two
    // places; the third case repeats the first on the jail's own rides screen.
    for (const Case open : {Case{"main", false}, Case{"flavour", false}, Case{"main", true}}) {
        SCOPED_TRACE(std::string(open.board) + (open.jail ? " (jail)" : ""));
        gm->currentPD->cBrd = open.board;
        RidesUIController& rides = open.jail ? *hud.jailRides : *hud.rides;
        rides.ShowRidesUI();
        Frames(1);
        float lastBottom = 0;
        int shown = 0;
        for (const auto& t : rides.rideToZoneToggles()) {
            if (t->gameObject().activeSelf()) {
                const engine::Rect r = rectOf(t->gameObject());
                // Screen y grows downwards, so a row's bottom is y + h and the largest one belongs
                // to the lowest visible row.
                lastBottom = std::max(lastBottom, r.y + r.h);
                ++shown;
            }
        }
        EXPECT_EQ(shown, 4);
        const engine::Rect list = rectOf(*rides.togglesLayout);
        // The difference is the empty space under the last row: a list ending at 400 with its last
        // row ending at 399.5 leaves 0.5, within the one unit allowed.
        EXPECT_LE(list.y + list.h - lastBottom, 1.0f) << "the list ends with its last row";
        rides.HideRidesUI();
        Frames(1);
    }
}

TEST_F(HudTest, BookingFromJailLeavesJailBeforeTheRide) {
    // Both callbacks write to the same list, so it holds their order as well as their arguments.
    std::vector<std::string> calls;
    RidesUIController& jailRides = *hud.jailRides;
    jailRides.setInJail = [&calls](bool in) { calls.push_back(in ? "jail" : "out"); };
    jailRides.goToNewBoardUsingRide = [&calls](const std::string& b) { calls.push_back(b); };
    // The ride is added before the jail view is shown, because without one the ride button opens
    // nothing.
    Inv().Increment(ResourceType::RIDES);
    hud.jailView->Show(false);
    Frames(1);
    Click(hud.jail->RideNowButton->gameObject());
    ASSERT_TRUE(jailRides.gameObject().activeSelf()) << "needs a ride to open";
    Click(ToggleFor(jailRides, "diviruz")->gameObject());
    Click(jailRides.bookRideButton->gameObject());
    EXPECT_EQ(calls, (std::vector<std::string>{"out", "diviruz"}));
    EXPECT_FALSE(jailRides.gameObject().activeSelf());
    // The rides screen must be off straight after the click, while the jail view gets half a
    // second to disappear.
    Advance(0.5);
    EXPECT_FALSE(hud.jailView->visible());
}

TEST_F(HudTest, JailRideButtonNeedsARide) {
    hud.jailView->Show(false);
    Frames(1);
    EXPECT_EQ(hud.jail->RidesRemanining->text(), "(0 x Rides remaining)");
    EXPECT_FALSE(hud.jail->RideNowButton->interactable());
    // A click on the disabled button must have no effect, so the rides screen stays closed.
    Click(hud.jail->RideNowButton->gameObject());
    EXPECT_FALSE(hud.jailRides->gameObject().activeSelf());
    Inv().Increment(ResourceType::RIDES);
    // The view is hidden and shown again before the label and the button are read with the new
    // balance.
    hud.jailView->Hide(false);
    hud.jailView->Show(false);
    EXPECT_EQ(hud.jail->RidesRemanining->text(), "(1 x Rides remaining)");
    EXPECT_TRUE(hud.jail->RideNowButton->interactable());
}

TEST_F(HudTest, RollWithoutRollsShowsTheNoDicePopupWithItsCountdown) {
    int turns = 0;
    // Stands in for the real turn, so a click only raises the count and spends no roll.
    c->rollDiceAndTakeTurn = [&turns] { ++turns; };
    Click(c->diceBtn->gameObject());
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(platform.popups.FindVisible("No More Dice"), nullptr);

    // Takes away whatever is left, bringing the balance to exactly zero. The next click must then
    // open the popup instead of starting a turn, so the count stays at 1.
    Inv().Decrement(ResourceType::ROLL, Inv().rollsBalance());
    Click(c->diceBtn->gameObject());
    EXPECT_EQ(turns, 1);
    engine::views::Popup* popup = platform.popups.FindVisible("No More Dice");
    ASSERT_NE(popup, nullptr);
    Frames(1);
    // Kept as a copy, because the label's text is replaced while the popup is open.
    const std::string first = popup->Label(2)->text();
    EXPECT_EQ(first, gm->CalcFormattedDiceCD());
    // The countdown runs on the server's time, so moving that by one second is enough to change
    // the text on the next frame.
    backend->serverUnixTime += 1;
    Frames(1);
    EXPECT_NE(popup->Label(2)->text(), first) << "one second later";
}

TEST_F(HudTest, RollButtonShowAndHideTweens) {
    engine::Transform& t = c->diceBtn->transform();
    c->HideRollDiceButton();
    // The button is still active at 0.29 seconds and gone by 0.34, having shrunk to nothing.
    // Showing it works the other way round: it is active at once, then grows to full size within
    // 0.25 seconds.
    Advance(0.29);
    EXPECT_TRUE(c->diceBtn->gameObject().activeSelf());
    Advance(0.05);
    EXPECT_FALSE(c->diceBtn->gameObject().activeSelf());
    EXPECT_NEAR(t.localScale().x, 0, 1e-4);
    c->ShowRollDiceButton();
    EXPECT_TRUE(c->diceBtn->gameObject().activeSelf());
    Advance(0.1);
    EXPECT_GT(t.localScale().x, 0.3f);
    Advance(0.15);
    EXPECT_NEAR(t.localScale().x, 1, 1e-4);
}

TEST_F(HudTest, TutorialOpensOnlyWhenIdle) {
    // Written straight into the field, so no state change is recorded and the list holds only what
    // opening the tutorial asks for.
    gm->currentState = GameState::PLAYERMOVE;
    c->OpenTutorial();
    Advance(0.5);
    EXPECT_FALSE(c->tutorialView->visible());
    EXPECT_TRUE(states.empty());
    gm->currentState = GameState::IDLE;
    Click(c->tutorialButton->gameObject());
    Advance(0.5);
    EXPECT_TRUE(c->tutorialView->visible());
    EXPECT_EQ(states, std::vector<GameState>{GameState::TUTORIAL});
}

// Adds nothing to the set-up; it groups the banner tests under their own name.
class BannerTest : public HudTest {};

TEST_F(BannerTest, BannersUseTheFirstFreeObjectsAndReportTheirEnd) {
    CollectRentAnimController& pool = *hud.collectPlainAnimView;
    ASSERT_EQ(pool.animObjs.size(), 3u);
    std::vector<int> ended;
    // The second banner starts while the first is still playing, so it must take the next object.
    // The third stays unused.
    EXPECT_TRUE(pool.PlayAnim([&ended] { ended.push_back(1); }, 120, "Copper Pot Bakery"));
    EXPECT_TRUE(pool.PlayAnim([&ended] { ended.push_back(2); }, 480));
    EXPECT_TRUE(pool.animObjs[0]->activeSelf());
    EXPECT_TRUE(pool.animObjs[1]->activeSelf());
    EXPECT_FALSE(pool.animObjs[2]->activeSelf());
    auto amount = [&pool](std::size_t i) {
        return pool.animObjs[i]
            ->transform()
            .Find("Amount")
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text();
    };
    EXPECT_EQ(amount(0), "120");
    EXPECT_EQ(amount(1), "480");
    const auto caption = [&pool](std::size_t i) {
        return pool.animObjs[i]
            ->transform()
            .Find("Caption")
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text();
    };
    EXPECT_EQ(caption(0), "Rent: Copper Pot Bakery");
    EXPECT_EQ(caption(1), "Rent") << "without a tile name the laid-out caption stays";
    // Both started together, so one wait covers both. Their callbacks run in the order of the
    // PlayAnim calls, and the objects are switched off, free for another banner.
    Advance(SingleRentAnimController::ANIM_SECONDS + 0.1);
    EXPECT_EQ(ended, (std::vector<int>{1, 2}));
    EXPECT_FALSE(pool.animObjs[0]->activeSelf());
    EXPECT_FALSE(pool.animObjs[1]->activeSelf());
}

TEST_F(BannerTest, PassGoKeepsItsTextAndAFullPoolPlaysNothing) {
    CollectRentAnimController& go = *hud.collectGoAnimView;
    const std::string laidOut = go.animObjs[0]
                                    ->transform()
                                    .Find("Amount")
                                    ->gameObject()
                                    .GetComponent<engine::ui::Text>()
                                    ->text();
    // An amount of -1 means that the laid-out text is left alone. The null callback is allowed.
    EXPECT_TRUE(go.PlayAnim(nullptr, -1));
    EXPECT_EQ(go.animObjs[0]
                  ->transform()
                  .Find("Amount")
                  ->gameObject()
                  .GetComponent<engine::ui::Text>()
                  ->text(),
              laidOut);
    // Two more banners occupy the remaining objects, so the fourth call finds none free: it
    // returns false, logs an error and drops its callback, which is never run later.
    EXPECT_TRUE(go.PlayAnim(nullptr, -1));
    EXPECT_TRUE(go.PlayAnim(nullptr, -1));
    int late = 0;
    EXPECT_FALSE(go.PlayAnim([&late] { ++late; }, -1));
    EXPECT_TRUE(log.Sink().Contains("pool size too small", engine::LogLevel::Error));
    Advance(SingleRentAnimController::ANIM_SECONDS + 0.1);
    EXPECT_EQ(late, 0);
}

namespace {

engine::Vec2 CentreOf(const engine::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST_F(BannerTest, CoinsFlyFromTheBannerToTheWalletAndTheWalletCountsUpTheirMoney) {
    Inv().Increment(ResourceType::MONEY, 1000);
    // Gives the wallet time to finish counting up to 1000, so the later count starts from a known
    // figure.
    Advance(1.0);
    ASSERT_EQ(c->shownMoney(), 1000);
    CollectRentAnimController& pool = *hud.collectHouseAnimView;
    MoneyFlight& flight = *hud.moneyFlight;
    const engine::Vec2 wallet = CentreOf(
        c->btn_addMoney->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect());
    // Measured on the first object, which is the one the next PlayAnim takes as nothing else is
    // playing.
    const engine::Vec2 bannerCoin = CentreOf(pool.animObjs[0]
                                                 ->transform()
                                                 .Find("Coin")
                                                 ->gameObject()
                                                 .GetComponent<engine::ui::RectTransform>()
                                                 ->screenRect());
    bool credited = false;
    // The money is added by the callback, not by the banner, so the wallet can start counting only
    // once the callback has run.
    ASSERT_TRUE(pool.PlayAnim(
        [&] {
            credited = true;
            Inv().Increment(ResourceType::MONEY, 250);
        },
        250, "Copper Pot Bakery"));

    // The banner holds first: no coin in the air.
    const double launch = SingleRentAnimController::ANIM_SECONDS - MoneyFlight::VOLLEY_SECONDS;
    // The volley fills the last VOLLEY_SECONDS of the banner, so this stops 0.05 seconds before
    // the first coin leaves.
    Advance(launch - 0.05);
    for (const auto& coin : flight.coins) {
        EXPECT_FALSE(coin->gameObject().activeSelf());
    }
    // Then the first coin leaves the banner's coin and lands on the wallet.
    engine::ui::Image& first = *flight.coins[0];
    std::vector<float> distances;
    // Starting 0.05 seconds before launch and running for the flight plus 0.1, the loop ends about
    // 0.05 seconds after the first coin has landed.
    for (double t = 0; t < MoneyFlight::FLIGHT_SECONDS + 0.1; t += 1.0 / 60) {
        Frames(1);
        // Sampled only while the coin is active, so the first entry is near its start and the last
        // one near its landing.
        if (first.gameObject().activeSelf()) {
            distances.push_back(Distance(CentreOf(first.rect().screenRect()), wallet));
        }
    }
    // Twenty samples at 60 a second are a third of a second of visible flight.
    ASSERT_GE(distances.size(), 20u);
    EXPECT_NEAR(distances.front(), Distance(bannerCoin, wallet), 40.0f);
    EXPECT_LT(distances.back(), 30.0f) << "it arrives at the wallet";
    EXPECT_FALSE(first.gameObject().activeSelf()) << "and hides there";
    // flying() counts volleys, not coins: it is still 1 although several coins belong to this
    // banner.
    EXPECT_EQ(flight.flying(), 1u) << "the coins after it are still on their way";

    // The money is credited as the last coin lands, and the wallet counts up to it.
    EXPECT_FALSE(credited);
    // Together with the waits before it, this comes to about ANIM_SECONDS + 0.05, just past the
    // banner's end.
    Advance(SingleRentAnimController::ANIM_SECONDS - launch - MoneyFlight::FLIGHT_SECONDS);
    ASSERT_TRUE(credited);
    EXPECT_EQ(flight.flying(), 0u);
    EXPECT_TRUE(c->countingMoney());
    // A third of the way through the count, the shown figure must lie strictly between the old and
    // the new balance, and the label must follow that figure.
    Advance(MainBoardUIController::COUNT_SECONDS / 3);
    EXPECT_GT(c->shownMoney(), 1000);
    EXPECT_LT(c->shownMoney(), 1250);
    EXPECT_EQ(c->moneyBalanceDisplay->text(), std::to_string(c->shownMoney()));
    Advance(MainBoardUIController::COUNT_SECONDS);
    EXPECT_FALSE(c->countingMoney());
    EXPECT_EQ(c->moneyBalanceDisplay->text(), "1250");

    // Money spent shows at once.
    Inv().Decrement(ResourceType::MONEY, 750);
    // Read without running a frame: a lower balance is set directly and starts no count.
    EXPECT_EQ(c->moneyBalanceDisplay->text(), "500");
    EXPECT_FALSE(c->countingMoney());
}

TEST_F(BannerTest, BannersAtOnceFlyTheirOwnCoins) {
    CollectRentAnimController& go = *hud.collectGoAnimView;
    CollectRentAnimController& rent = *hud.collectPlainAnimView;
    MoneyFlight& flight = *hud.moneyFlight;
    ASSERT_TRUE(go.PlayAnim(nullptr, 2000, "Start"));
    ASSERT_TRUE(rent.PlayAnim(nullptr, 100, "Copper Pot Bakery"));
    // About 0.1 seconds after both volleys start, early enough for both to be under way.
    Advance(SingleRentAnimController::ANIM_SECONDS - MoneyFlight::VOLLEY_SECONDS + 0.1);
    EXPECT_EQ(flight.flying(), 2u);
    std::size_t inTheAir = 0;
    for (const auto& coin : flight.coins) {
        inTheAir += coin->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_GE(inTheAir, 4u) << "two coins or more of each volley";
    // Added to the 0.1 seconds already flown, this takes both volleys past their end.
    Advance(MoneyFlight::VOLLEY_SECONDS);
    EXPECT_EQ(flight.flying(), 0u);
}

TEST_F(BannerTest, ABannerSwitchedOffBeforeItsEndStillPaysOnceAndSendsNoCoins) {
    CollectRentAnimController& pool = *hud.collectPlainAnimView;
    int paid = 0;
    ASSERT_TRUE(pool.PlayAnim([&paid] { ++paid; }, 100, "Copper Pot Bakery"));
    Advance(0.3);
    // The parent of the pool is switched off, not the banner, so the banner must notice that it
    // became inactive through its parent.
    engine::GameObject& banners = pool.gameObject().transform().parent()->gameObject();
    banners.SetActive(false);
    // The callback runs during SetActive, with no time passing, so the payment is not lost with
    // the banner.
    EXPECT_EQ(paid, 1);
    // A full banner length passes while switched off and another after switching on again; neither
    // may pay a second time or launch the coins.
    Advance(SingleRentAnimController::ANIM_SECONDS);
    banners.SetActive(true);
    Advance(SingleRentAnimController::ANIM_SECONDS);
    EXPECT_EQ(paid, 1) << "once";
    EXPECT_EQ(hud.moneyFlight->flying(), 0u);
}

}  // namespace
