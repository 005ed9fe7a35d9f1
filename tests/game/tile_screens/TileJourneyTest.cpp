// The tile journey's ladder, its payment popup, its quiz and its content views, and the chance
// wheel, on the screens the board scene builds, for tiles of the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/driver/EventLog.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/Popup.h"
#include "engine/views/View.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/AchievementCheck.h"
#include "game/core/AchievementTracker.h"
#include "game/core/AnalyticsManager.h"
#include "game/scenes/GoodsPageBuilder.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/screens/ChanceUIController.h"
#include "game/screens/GoodTileEventView.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerLinkButtons.h"
#include "game/screens/PartnerPictures.h"
#include "game/screens/RewardUseUIController.h"
#include "game/screens/TileContentView.h"
#include "game/screens/TileTierItem.h"
#include "game/screens/UpgradeTileEventView.h"
#include "game/tile_events/TileEventView.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

// WCAG's contrast ratio of two opaque colours: 1 (none) to 21 (black on white).
double Contrast(engine::Color a, engine::Color b) {
    // Relative luminance: each channel is taken from its sRGB encoding to linear light, then the
    // three are weighted. Alpha is not read, which is why the colours must be opaque.
    auto luminance = [](engine::Color c) {
        auto channel = [](float v) {
            // Dark values use the straight part of the sRGB curve, the rest the power part; at
            // 0.04045 both give about 0.0031, so there is no jump between them.
            return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero. White on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Builds the tile screens once per test and offers the steps the tests share: make a tile, open
// its journey, read which rungs of the ladder show. Rungs are addressed by index: 0 is the
// acquisition, 1, 4 and 7 are the levels' contents, 2 and 3 the quiz and upgrade after level 1, 5
// and 6 those after level 2.
class TileJourneyTest : public gametest::ScreensFixture {
protected:
    TileJourneyTest() {
        LoadVars();
        UseInventory(PlayerInventory(0, 10, 5000));
        // The board's reports, recorded as the driver sees them.
        analytics.events = &events;
        scene->CreateObject("Boards").AddComponent<GameBoards>().reports = &analytics;
        // Set before Build, so that the screens already have the recorder when their links are
        // wired.
        screens.urlOpener = &opener;
        screens.Build(ui, platform.popups);
        journey = screens.journey.Get();
        view = journey->gameObject().GetComponent<engine::views::View>();
    }

    // A tile of the main board (or of a partner board) that is not on a live board: the rules
    // that need the board are not run; the journey only reads and writes its state.
    template <typename T = CategoryTile>
    T& MakeTile(const std::string& board, const std::string& code, std::int32_t level) {
        engine::GameObject& object = scene->CreateObject("Tile " + code);
        object.SetActive(false);
        T& tile = object.AddComponent<T>();
        TileData td = gm->gameData().FindTileDataByCodeAndBoard(board, code);
        td.CreateStringId();
        tile.InitWithTileData(td);
        // Written after InitWithTileData, so the initialisation cannot replace the level the test
        // asks for. No level event is raised here; a test that changes the level of an open tile
        // has to raise it.
        tile.currentLevel = level;
        return tile;
    }
    // The journey takes its state from the tile before its view comes up, and the 0.7 seconds let
    // the view arrive, so a following Click meets a settled screen.
    void Open(CategoryTile& tile) {
        journey->InitFromTileInfo(tile);
        ui.navigation->ShowOtherView(*view);
        Advance(0.7);
    }
    // Reads each rung's own active flag, not whether its parents are shown, so the answer
    // describes the ladder's choice even while the view is moving or off.
    std::vector<int> Visible() const {
        std::vector<int> shown;
        for (int i = 0; i < 8; ++i) {
            if (journey->journeyItems[static_cast<std::size_t>(i)]->gameObject().activeSelf()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    TileTierItem& ItemAt(int i) { return *journey->journeyItems[static_cast<std::size_t>(i)]; }

    // The player events sent so far, by name, with their data.
    std::vector<engine::driver::LoggedEvent> PlayerEvents(const std::string& name) const {
        // Since wants a place for the next position; it is thrown away because the whole log is
        // read from the start on each call. Callers that want new events compare sizes before and
        // after.
        std::size_t next = 0;
        std::vector<engine::driver::LoggedEvent> found;
        for (const auto& e : events.Since(0, &next)) {
            // The log holds other kinds of entry too, so the name alone is not enough to pick a
            // player event.
            if (e.kind == "player" && e.name == name) {
                found.push_back(e);
            }
        }
        return found;
    }
    // The same steps as MakeTile, for a goods tile: the board is fixed to "main" and the level to
    // 1.
    GoodTile& MakeGoodTile(const std::string& code) {
        engine::GameObject& object = scene->CreateObject("Tile " + code);
        object.SetActive(false);
        GoodTile& tile = object.AddComponent<GoodTile>();
        TileData td = gm->gameData().FindTileDataByCodeAndBoard("main", code);
        td.CreateStringId();
        tile.InitWithTileData(td);
        tile.currentLevel = 1;
        return tile;
    }

    // Collects the addresses the link buttons ask for, in order, so tests can check them. It is
    // declared before screens, which points at it, and so outlives it.
    engine::RecordingUrlOpener opener;
    engine::driver::EventLog events;
    AnalyticsManager analytics;
    TileJourneyScreens screens;
    UpgradeTileEventView* journey = nullptr;
    engine::views::View* view = nullptr;
};

// Runs through tile kinds and levels and compares the whole list of visible rungs, so a rung too
// many fails as well as one missing. The acquisition rung shows on tiles not yet owned, and the
// in-house and zone tiles offer level 1 alone.
TEST_F(TileJourneyTest, TheLadderShowsWhatEachKindOfTileOffers) {
    struct Case {
        const char* name;
        const char* board;
        const char* code;
        std::int32_t level;
        bool zone;
        std::vector<int> visible;
    };
    const Case cases[] = {
        {"a partner's tile, not owned", "main", "F1", 0, false, {0, 1, 4, 7}},
        {"a partner's tile at level 1, content unseen", "main", "F1", 1, false, {1, 4, 7}},
        {"FA2 stops at level 2", "main", "FA2", 1, false, {1, 4}},
        {"an in-house tile, not owned", "main", "S3", 0, false, {0, 1}},
        {"an in-house tile, owned", "main", "S3", 1, false, {1}},
        {"a zone tile, not owned", "flavour", "FZ1", 0, true, {0, 1}},
        {"a zone tile, owned", "flavour", "FZ1", 1, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zone tile needs its own class; both branches give a CategoryTile reference, since
        // ZoneCategoryTile derives from it.
        CategoryTile& tile = c.zone ? MakeTile<ZoneCategoryTile>(c.board, c.code, c.level)
                                    : MakeTile(c.board, c.code, c.level);
        // Stops the case if the content has no such tile, since the rungs of an empty record would
        // prove nothing.
        ASSERT_FALSE(tile.tileData.code.empty()) << c.code;
        Open(tile);
        EXPECT_EQ(Visible(), c.visible);
        // The level rungs are checked even where the case hides them: a tile at level 1 has rung 1
        // completed and rungs 4 and 7 open, whatever is visible.
        for (int i : {1, 4, 7}) {
            EXPECT_EQ(ItemAt(i).isCompleted, c.level >= ItemAt(i).level) << i;
        }
        // Closes the journey so that the next case opens it from the same starting point.
        ui.navigation->GoToPreviousScreen();
        Advance(0.5);
    }
}

// Follows the player from an unread level 1 to the quiz and upgrade steps. The same tap on the
// level-2 rung is made twice, before and after reading, so the difference can come only from the
// content having been read.
TEST_F(TileJourneyTest, TheLevelTwoTierShowsTheStepsOnlyOnceLevelOneHasBeenRead) {
    CategoryTile& tile = MakeTile("main", "F1", 1);
    Open(tile);
    Click(ItemAt(4).gameObject());
    EXPECT_EQ(Visible(), (std::vector<int>{1, 4, 7})) << "level 1 not read yet";

    Click(ItemAt(1).gameObject());
    Advance(0.6);
    // Opening the page is what marks level 1 as read; the close button has not been pressed yet.
    EXPECT_TRUE(tile.isL1ContentSeen);
    EXPECT_EQ(ui.navigation->GetTopStackViewName(), "L1 Content");
    TileContentView& l1 = *journey->l1_content;
    // Compared with the partner's record, not a literal, so the test holds when the shipped brand
    // name is edited.
    EXPECT_EQ(l1.headerText->text(), gm->gameData().FindPartnerDataByCode("F1").brandName);
    EXPECT_FALSE(l1.bodyText->text().empty());
    Click(l1.closeButton->gameObject());
    Advance(0.6);
    EXPECT_EQ(ui.navigation->GetTopStackViewName(), "Tile Journey");

    Click(ItemAt(4).gameObject());
    EXPECT_EQ(Visible(), (std::vector<int>{1, 2, 3, 4, 7}));
    EXPECT_FALSE(ItemAt(2).isCompleted);
    // Visible but locked: rung 3 appears together with rung 2, and becomes usable once the quiz
    // has been answered.
    EXPECT_FALSE(ItemAt(3).button->interactable()) << "the upgrade waits for the quiz";
}

// Unlike the previous test, nothing taps the level-2 rung after the page is closed: coming back to
// the ladder must redraw it with rungs 2 and 3 by itself.
TEST_F(TileJourneyTest, ReadingLevelOneShowsItsQuizAndUpgradeWithoutASearch) {
    CategoryTile& tile = MakeTile("main", "F1", 1);
    Open(tile);
    ASSERT_EQ(Visible(), (std::vector<int>{1, 4, 7}));
    Click(ItemAt(1).gameObject());
    Advance(0.6);
    Click(journey->l1_content->closeButton->gameObject());
    Advance(0.6);
    ASSERT_EQ(ui.navigation->GetTopStackViewName(), "Tile Journey");
    EXPECT_EQ(Visible(), (std::vector<int>{1, 2, 3, 4, 7})) << "back from level 1's content";
    EXPECT_TRUE(ItemAt(2).button->interactable()) << "the quiz is the next step";
    // The upgrade waits for the quiz and looks it: its caption faded, the quiz's at full strength.
    ASSERT_FALSE(ItemAt(3).button->IsInteractable());
    // Gives the disabled look a moment to reach the caption before its colour is read.
    Advance(0.1);
    // The caption is compared with its neighbour's, so the test asks for a clear difference and
    // not for one exact tint.
    EXPECT_LT(ItemAt(3).mainText->color.a, ItemAt(2).mainText->color.a * 0.5f);
    EXPECT_GT(ItemAt(2).mainText->color.a, 0.9f);

    // The journey opened again later still shows them.
    ui.navigation->GoToPreviousScreen();
    Advance(0.7);
    // The same tile object is opened again, so the steps have to come from the state kept on the
    // tile and not from the ladder's earlier drawing.
    Open(tile);
    EXPECT_EQ(Visible(), (std::vector<int>{1, 2, 3, 4, 7}));
}

// Covers both hints and their expiry. The two locked rungs give different reasons: level 2 waits
// for reading, level 3 for an upgrade.
TEST_F(TileJourneyTest, ATapOnALockedLevelSaysWhatOpensItThenTheCaptionComesBack) {
    CategoryTile& tile = MakeTile("main", "F1", 1);
    Open(tile);
    // The normal captions are kept before any tap, since the hint overwrites the same text.
    const std::string level2 = ItemAt(4).mainText->text();
    const std::string level3 = ItemAt(7).mainText->text();
    Click(ItemAt(4).gameObject());
    EXPECT_EQ(ItemAt(4).mainText->text(), "Unlocks at level 2: read level 1 first");
    EXPECT_EQ(ui.navigation->GetTopStackViewName(), "Tile Journey") << "nothing opens";
    // Setting the flag directly skips the content page; the next tap must then be answered from
    // the tile's current state.
    tile.isL1ContentSeen = true;
    Click(ItemAt(7).gameObject());
    EXPECT_EQ(ItemAt(7).mainText->text(), "Unlocks at level 3: upgrade this tile");
    // The wait is counted from the second tap, so by its end the first hint, which is older, has
    // run out as well.
    Advance(TileTierItem::HINT_SECONDS + 0.1);
    EXPECT_EQ(ItemAt(4).mainText->text(), level2);
    EXPECT_EQ(ItemAt(7).mainText->text(), level3);
}

// Checks the rung's caption and the popup's texts against the cost the backend gives, so a changed
// price does not break the test. The rung uses the short form "Q$" and the popup the full currency
// name.
TEST_F(TileJourneyTest, TheAcquisitionPopupNamesThePriceAndTheCurrency) {
    CategoryTile& tile = MakeTile("main", "F1", 0);
    Open(tile);
    const std::int32_t cost = backend->gameVars().AcquisitionCost();
    EXPECT_EQ(ItemAt(0).mainText->text(), "ACQUIRE Q$" + std::to_string(cost));
    Click(ItemAt(0).gameObject());
    engine::views::Popup* popup = platform.popups.FindVisible("Pay Acquisition Fee");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Label(0)->text(), "Acquire tile for Quorvale$" + std::to_string(cost) + "?");
    EXPECT_EQ(popup->Label(1)->text(),
              "Quorvale$" + std::to_string(cost) + " will be deducted from your wallet.");
    EXPECT_EQ(popup->ButtonAt(1)->gameObject().name(), "Acquire");
}

// Plays the quiz once with the right option and once with a wrong one. Both must complete the step
// and free the upgrade; what differs is the feedback on the card.
TEST_F(TileJourneyTest, AQuizAnswerRightOrWrongCompletesTheStep) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        // A new tile for each turn, so the quiz done in the first does not count as answered in
        // the second.
        CategoryTile& tile = MakeTile("main", "F1", 1);
        tile.isL1ContentSeen = true;
        Open(tile);
        journey->ShowTileL1Quiz();
        Advance(0.5);
        engine::views::Popup* quiz = journey->activeQuizPopup;
        ASSERT_NE(quiz, nullptr);
        const QuizData data = gm->gameData().FindQuizDataByCode("F1_1");
        EXPECT_EQ(quiz->Label(0)->text(), data.q);
        // The wrong pick is the option after the right one, wrapping at the end: with four options
        // and the answer at 3, (3 + 1) % 4 gives 0. This needs a quiz with at least two options.
        const int pick = right ? data.a : (data.a + 1) % static_cast<int>(data.opts.size());
        // Label 0 is the question, so option n has label n + 1. The tap goes to the label's
        // parent, the row that carries the toggle.
        auto* option = quiz->Label(static_cast<std::size_t>(pick + 1))->transform().parent();
        Click(option->gameObject());
        // Image 0 is the mark for a right answer and image 1 the one for a wrong answer; exactly
        // one of them may show.
        EXPECT_EQ(quiz->ImageAt(0)->gameObject().activeSelf(), right);
        EXPECT_EQ(quiz->ImageAt(1)->gameObject().activeSelf(), !right);
        const engine::Color green{0.157f, 0.655f, 0.27f, 1};
        // The right option turns green after a wrong pick too, so the player learns the answer;
        // the wrong pick itself is checked for its red below.
        EXPECT_EQ(quiz->Label(static_cast<std::size_t>(data.a + 1))->color.g, green.g);
        if (!right) {
            EXPECT_FLOAT_EQ(quiz->Label(static_cast<std::size_t>(pick + 1))->color.r, 0.8353f);
        }
        EXPECT_TRUE(tile.isL1QuizDone);
        // Locked once answered, the options still read clearly on the card: every box at full
        // strength, and the picked one's tick standing out from its row.
        for (std::size_t i = 1; i <= data.opts.size(); ++i) {
            // Starts at 1 to skip the question's label; the toggle is found on the label's parent,
            // as for the tap above.
            auto* toggle = quiz->Label(i)
                               ->transform()
                               .parent()
                               ->gameObject()
                               .GetComponent<engine::ui::Toggle>();
            ASSERT_NE(toggle, nullptr);
            EXPECT_FALSE(toggle->interactable());
            const engine::Color row = toggle->gameObject().GetComponent<engine::ui::Panel>()->color;
            const engine::Color box = toggle->targetImage->color;
            EXPECT_FLOAT_EQ(box.a, 1) << i;
            // 4.5 is the contrast WCAG asks of normal-size text at level AA; here it is asked of
            // the box against its own row.
            EXPECT_GE(Contrast(box, row), 4.5) << i;
            // i counts labels from 1 while pick counts options from 0, so pick 2 belongs to i = 3.
            const bool picked = static_cast<int>(i) == pick + 1;
            EXPECT_EQ(toggle->graphic->gameObject().activeSelf(), picked) << i;
            if (picked) {
                EXPECT_FLOAT_EQ(toggle->graphic->color.a, 1);
                EXPECT_GE(Contrast(toggle->graphic->color, row), 4.5);
            }
        }
        ASSERT_TRUE(quiz->ButtonAt(0)->gameObject().activeSelf());
        // Button 0 leaves the card, and the ladder is read after the popup has had time to go.
        Click(quiz->ButtonAt(0)->gameObject());
        Advance(0.5);
        EXPECT_TRUE(ItemAt(2).isCompleted);
        EXPECT_TRUE(ItemAt(3).gameObject().activeSelf());
        EXPECT_TRUE(ItemAt(3).button->interactable());
        ui.navigation->GoToPreviousScreen();
        Advance(0.5);
    }
}

// Writing currentLevel alone tells nobody; the event is what makes the open journey redraw. No
// frame runs between the raise and the checks, so the redraw has to happen within the call.
TEST_F(TileJourneyTest, ALevelRiseRedrawsTheLadderWithoutReopening) {
    CategoryTile& tile = MakeTile("main", "F1", 1);
    Open(tile);
    EXPECT_FALSE(ItemAt(4).isCompleted);
    tile.currentLevel = 2;
    tile.onTileLevelChanged.Raise();
    EXPECT_TRUE(ItemAt(4).isCompleted);
    // Reaching level 2 also completes the upgrade rung that leads to it.
    EXPECT_TRUE(ItemAt(3).isCompleted);
}

// The wheel has seven segments of 360 / 7, about 51.43 degrees, and stops in the middle of one:
// segment k, counted from 0, has its middle at (2k + 1) half segments. The test checks the prize's
// angle, the timing of the stop and the delayed callback.
TEST_F(TileJourneyTest, TheWheelStopsOnThePrizeAndNamesItUnderThePointer) {
    ChanceUIController& wheel = *screens.wheel;
    wheel.gameObject().GetComponent<engine::views::View>()->Show(false);
    Frames(1);
    const float segment = 360.0f / 7.0f;
    // 13 half segments, about 334.29 degrees, is the middle of the seventh segment.
    EXPECT_FLOAT_EQ(wheel.GetEndRotationFromPrize("money"), 13 * segment / 2);
    // A name the wheel does not know falls back to the same segment as "money" and is not refused.
    EXPECT_FLOAT_EQ(wheel.GetEndRotationFromPrize("anything else"), 13 * segment / 2);
    int handedBack = 0;
    // A five-second spin to "go", with a callback that counts its calls so that a second call
    // would show.
    wheel.Spin(5, wheel.GetEndRotationFromPrize("go"), "go", [&handedBack] { ++handedBack; });
    Advance(2.5);
    EXPECT_TRUE(wheel.isSpinning);
    // 5.1 seconds in, just after the stop and still before the callback is due.
    Advance(2.6);
    EXPECT_FALSE(wheel.isSpinning);
    // 5 half segments, about 128.57 degrees, is the middle of the third segment, which is why the
    // name expected next is at index 2.
    EXPECT_NEAR(wheel.PrizeWheel->transform().localEulerAngles().z, 5 * segment / 2, 1e-3);
    EXPECT_EQ(wheel.PrizeText->text(), wheel.PrizeNames[2]);
    EXPECT_EQ(handedBack, 0) << "a second after the stop";
    // 6.2 seconds in: the second after the stop has passed, and the callback must have run exactly
    // once.
    Advance(1.1);
    EXPECT_EQ(handedBack, 1);
}

// Covers the spin that is given no prize name and no callback. It reports through a text line and
// a button instead, which the test makes and hands to the wheel.
TEST_F(TileJourneyTest, APrizelessSpinStopsMidSegmentNamesItAndGoesOn) {
    ChanceUIController& wheel = *screens.wheel;
    wheel.gameObject().GetComponent<engine::views::View>()->Show(false);
    engine::ui::Text& line = scenes::MakeLabel(wheel.gameObject(), "Result", "");
    engine::ui::Button& next = scenes::MakeButton(wheel.gameObject(), "To Next", "Next");
    int pressed = 0;
    // The button is never clicked here, so a count above zero means the wheel pressed it itself.
    next.onClick.Subscribe([&pressed] { ++pressed; });
    wheel.NextScreenPrizeText = line;
    wheel.ToNext = next;
    Frames(1);
    const float segment = 360.0f / 7.0f;
    // GetEndRotation chooses the segment itself, so several draws are checked for the rule they
    // must share, not for one value.
    for (int i = 0; i < 20; ++i) {
        const float end = wheel.GetEndRotation();
        // Measured in half segments, a middle is an odd whole number and a border an even one: 9
        // is the middle of the fifth segment, 10 the border after it.
        const float halves = end / (segment / 2);
        EXPECT_NEAR(halves, std::round(halves), 1e-3);
        EXPECT_EQ(static_cast<int>(std::round(halves)) % 2, 1) << "the middle of a segment";
        EXPECT_GE(end, 0);
        EXPECT_LT(end, 360);
    }
    const std::string before = wheel.PrizeText->text();
    wheel.Spin(3, 9 * segment / 2);  // the fifth segment
    Advance(1.5);
    // Halfway through the three seconds the flag is still false: isSpinning marks spins with a
    // prize, so it cannot be used to tell whether this kind is running.
    EXPECT_FALSE(wheel.isSpinning) << "no prize spin";
    // 3.1 seconds in: the wheel has stopped, but the button press waits for the second after the
    // stop.
    Advance(1.6);
    EXPECT_NEAR(wheel.PrizeWheel->transform().localEulerAngles().z, 9 * segment / 2, 1e-3);
    EXPECT_EQ(wheel.PrizeText->text(), before) << "the pointer text stays";
    EXPECT_EQ(pressed, 0);
    Advance(1.1);
    // The line carries the segment's number counted from 1: 9 half segments is index 4, shown as
    // 5.
    EXPECT_EQ(line.text(), "You've got(?) this reward 5");
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.Sink().Contains("endRotation = "));
}

// Opens the level-3 page with and without a code, by both of its entrances: from the tile, where
// the reward has to be found in the inventory, and from the rewards list, where it is handed over.
TEST_F(TileJourneyTest, TheRewardScreenShowsTheRedemptionCodeOnlyWhenTheRewardCarriesOne) {
    struct Case {
        const char* name;
        const char* code;
        const char* mechanic;
        bool fromTheList;  // the generic display, as the rewards list opens it
    };
    const Case cases[] = {
        {"a tile's reward with its code", "QV7K2M9XA", "UNIQUE", false},
        {"a tile's swipe reward carries no code", "", "SWIPE", false},
        {"a reward from the list with its code", "RDFOOD", "UNIVERSAL", true},
        {"a reward from the list without a code", "", "SWIPE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh inventory for each case, so a reward of an earlier case cannot be the one found
        // for tile F2.
        PlayerInventory& inventory = UseInventory(PlayerInventory(0, 10, 5000));
        Reward reward;
        reward.tileCode = "F2";
        reward.source = "L3";
        reward.rewardKey = "F2_L3R";
        reward.rewardName = "A treat";
        reward.rewardDesc = c.code[0] != '\0' ? "Show this code at the counter."
                                              : "Swipe to collect 1500 Quorvale$.";
        reward.mechanic = c.mechanic;
        reward.Coupon = c.code;
        // Stored before the journey opens, because ShowTileL3Content is given no reward and has to
        // work from the tile and what the player owns.
        inventory.rewardsOwned().push_back(reward);
        CategoryTile& tile = MakeTile("main", "F2", 3);
        Open(tile);
        if (c.fromTheList) {
            journey->ShowL3AsGenericReward(reward);
        } else {
            journey->ShowTileL3Content();
        }
        Advance(0.6);
        ASSERT_EQ(ui.navigation->GetTopStackViewName(), "L3 Content");
        TileContentView& l3 = *journey->l3_content;
        ASSERT_TRUE(l3.codePanel);
        const bool hasCode = c.code[0] != '\0';
        // Asks whether the panel is really on screen, so a panel left switched on under a hidden
        // parent does not count as shown.
        EXPECT_EQ(l3.codePanel->activeInHierarchy(), hasCode);
        EXPECT_EQ(l3.codeText->text(), c.code);
        // The description is searched for within the body, which may hold more text around it.
        EXPECT_NE(l3.bodyText->text().find(reward.rewardDesc), std::string::npos);
        if (hasCode) {
            EXPECT_FALSE(log.Sink().Contains(c.code)) << "a voucher's code stays off the log";
        }
        // Two steps back: the first leaves the level-3 page, the second the journey below it.
        ui.navigation->GoToPreviousScreen();
        ui.navigation->GoToPreviousScreen();
        Advance(0.6);
    }
}

// Which use panels the level-3 screen shows, on a tile's own level 3 and for a reward opened
// alone (as the rewards list opens it): chosen by the mechanic, both parts of the two-reward
// tiles, and the partner rewards that bring a panel of their own kind or none.
TEST_F(TileJourneyTest, TheRewardScreenChoosesItsUsePanels) {
    struct Owned {
        const char* key;
        const char* mechanic;
    };
    // The expected outcome: the code panel, the swipe panel, the two-reward layout, or none of
    // them.
    enum Shows { CODE, SWIPE, TWO, NONE };
    struct Case {
        const char* name;
        const char* tile;
        std::vector<Owned> owned;  // in the stored order, all of the tile
        bool fromTheList;          // the first owned reward, opened alone
        Shows shows;
        std::array<const char*, 2> twoPanels;  // TWO: each panel's reward name, "" when hidden
        bool terms;
    };
    // A two-reward tile opened by itself places rewards by key: the promo goes to the first panel
    // and a main part to the second, even when it is the only one. From the list the stored order
    // decides. Elsewhere the mechanic chooses, without regard to case and with unknown words read
    // as universal, except for the few reward keys that fix their own panel.
    const Case cases[] = {
        {"F5 with one reward: only the second panel",
         "F5",
         {{"RaredaverFoodB1", "UNIQUE"}},
         false,
         TWO,
         {"", "EXISTING USERS: Name of RaredaverFoodB1"},
         false},
        {"F5 with both parts, placed by their keys",
         "F5",
         {{"RaredaverFoodB1", "UNIQUE"}, {"RaredaverFood_Promo", "UNIVERSAL"}},
         false,
         TWO,
         {"NEW USERS: Name of RaredaverFood_Promo", "EXISTING USERS: Name of RaredaverFoodB1"},
         false},
        {"G6 from the list: both parts in the stored order",
         "G6",
         {{"RaredaverGoodB2", "UNIQUE"}, {"RaredaverGood_Promo", "UNIVERSAL"}},
         true,
         TWO,
         {"EXISTING USERS: Name of RaredaverGoodB2", "NEW USERS: Name of RaredaverGood_Promo"},
         false},
        {"F5's universal main part takes the panel the promo left free",
         "F5",
         {{"RaredaverFood_Promo", "UNIVERSAL"}, {"RaredaverFoodUniversal", "UNIVERSAL"}},
         false,
         TWO,
         {"NEW USERS: Name of RaredaverFood_Promo", "Name of RaredaverFoodUniversal"},
         false},
        {"a lower-case unique: the code panel",
         "F2",
         {{"F2_L3R", "unique"}},
         false,
         CODE,
         {},
         true},
        {"a SWIPE reward: the swipe panel", "F2", {{"F2_L3R", "SWIPE"}}, false, SWIPE, {}, true},
        {"an unknown mechanic reads as universal",
         "F2",
         {{"F2_L3R", "voucher"}},
         true,
         CODE,
         {},
         true},
        {"ZeroDeruz's reward on its tile: no panel, no terms",
         "FA7",
         {{"ZeroDeruzL3R_Universal", "UNIVERSAL"}},
         false,
         NONE,
         {},
         false},
        {"ZeroDeruz's reward from the list: no panel",
         "FA7",
         {{"ZeroDeruzL3R_Universal", "UNIVERSAL"}},
         true,
         NONE,
         {},
         false},
        {"FA7's other rewards by their mechanic, without terms",
         "FA7",
         {{"FA7_Other", "UNIQUE"}},
         false,
         CODE,
         {},
         false},
        {"G8's own key swipes whatever its mechanic",
         "G8",
         {{"DiviruzL3R_DiviruzL3R_G8_Universal", "UNIQUE"}},
         false,
         SWIPE,
         {},
         true},
        {"S8's own key swipes, without terms",
         "S8",
         {{"DevizozL3RUniversal", "UNIQUE"}},
         false,
         SWIPE,
         {},
         false},
        {"S8's key from the list swipes, with its terms",
         "S8",
         {{"DevizozL3RUniversal", "UNIQUE"}},
         true,
         SWIPE,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInventory& inventory = UseInventory(PlayerInventory(0, 10, 5000));
        for (const Owned& o : c.owned) {
            Reward r;
            r.tileCode = c.tile;
            r.source = "L3";
            r.rewardKey = o.key;
            // Every text is derived from the key, so a field shown in the wrong panel, or taken
            // from the other reward, gives a mismatch that names its origin.
            r.rewardName = std::string("Name of ") + o.key;
            r.rewardDesc = std::string("About ") + o.key;
            r.TnC = std::string("Terms of ") + o.key;
            r.mechanic = o.mechanic;
            // Even swipe rewards and those without a panel get a code here, so the later check
            // that it is kept off those screens has something to catch.
            r.Coupon = std::string("CODE-") + o.key;
            inventory.rewardsOwned().push_back(r);
        }
        // A copy, so the expected texts stay fixed whatever happens to the inventory while the
        // page is shown.
        const Reward first = inventory.rewardsOwned().front();
        CategoryTile& tile = MakeTile("main", c.tile, 3);
        ASSERT_FALSE(tile.tileData.code.empty());
        Open(tile);
        if (c.fromTheList) {
            journey->ShowL3AsGenericReward(first);
        } else {
            journey->ShowTileL3Content();
        }
        Advance(0.6);
        ASSERT_EQ(ui.navigation->GetTopStackViewName(), "L3 Content");
        TileContentView& l3 = *journey->l3_content;
        // An unset handle counts as not shown, so the panels can be checked without first asking
        // whether they exist.
        auto shown = [](const engine::Handle<RewardUseUIController>& panel) {
            return panel && panel->gameObject().activeInHierarchy();
        };
        // Each panel is compared with the expected outcome and not just the wanted one, so two
        // panels showing together fail.
        EXPECT_EQ(shown(l3.codeCtrller), c.shows == CODE);
        EXPECT_EQ(shown(l3.swipeCtrller), c.shows == SWIPE);
        EXPECT_EQ(l3.multiRewards->activeSelf(), c.shows == TWO);
        // The two-reward layout takes the place of the description card; the other outcomes, NONE
        // included, keep the card.
        EXPECT_EQ(l3.descriptionCard->activeSelf(), c.shows != TWO);
        EXPECT_EQ(l3.tncText->gameObject().activeSelf(), c.terms);
        if (c.terms) {
            EXPECT_EQ(l3.tncText->text(), first.TnC);
        }
        if (c.shows == CODE) {
            EXPECT_EQ(l3.codeCtrller->codeText->text(), first.Coupon);
            EXPECT_EQ(l3.codeCtrller->btn_useReward->label->text(), "USE NOW");
        } else {
            EXPECT_EQ(l3.codeText->text(), "") << "a code stays off a panel put away";
        }
        if (c.shows == SWIPE) {
            // The swipe panel must hold the reward itself and not merely be visible, since it acts
            // on the reward it was given.
            EXPECT_EQ(l3.swipeCtrller->currReward.rewardKey, first.rewardKey);
        }
        if (c.shows == TWO) {
            EXPECT_EQ(l3.titleText->text(),
                      "Congratulations, you have unlocked these raredaver rewards!");
            for (std::size_t i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                const bool expected = c.twoPanels[i][0] != '\0';
                // Stops here on a mismatch, because the texts below are read through the panel's
                // handle.
                ASSERT_EQ(shown(l3.multiPanels[i]), expected);
                if (expected) {
                    EXPECT_EQ(l3.multiPanels[i]->rwdNameText->text(), c.twoPanels[i]);
                    // The code is checked against the reward the panel itself holds, so names and
                    // codes crossed between the two panels would fail.
                    EXPECT_EQ(l3.multiPanels[i]->codeText->text(),
                              "CODE-" + l3.multiPanels[i]->currReward.rewardKey);
                }
            }
        } else {
            EXPECT_EQ(l3.titleText->text(), first.rewardName);
            EXPECT_EQ(l3.bodyText->text(), first.rewardDesc);
        }
        ui.navigation->GoToPreviousScreen();
        ui.navigation->GoToPreviousScreen();
        Advance(0.6);
    }
}

// Walks both minigame partners through opening and closing the level-2 page and looks for the
// steps that should follow.
TEST_F(TileJourneyTest, AMinigameTileWithoutItsMinigameReachesItsLevelTwoSteps) {
    // Level 2 of F3 and F5 is a minigame; with none in the game, reading the page completes
    // the level, and the upgrade to level 3 shows as it does for a picture partner.
    for (const char* code : {"F3", "F5"}) {
        SCOPED_TRACE(code);
        CategoryTile& tile = MakeTile("main", code, 2);
        // Everything else is marked done, so the level-2 content is the one thing still holding
        // back the next steps.
        tile.isL1ContentSeen = true;
        tile.isL1QuizDone = true;
        tile.isL2QuizDone = true;
        Open(tile);
        // The case depends on the shipped type being C; if the content changes, it stops here and
        // not at a less telling check later.
        ASSERT_EQ(gm->gameData().FindPartnerDataByCode(code).type, "C");
        Click(ItemAt(4).gameObject());
        Advance(0.6);
        ASSERT_EQ(ui.navigation->GetTopStackViewName(), "Type-C L2 Content");
        EXPECT_FALSE(tile.isL2ContentSeen) << "opening alone is not playing";
        // Closing the page is what counts as having played: the flag is false before this tap and
        // true after it.
        Click(journey->l2_content->closeButton->gameObject());
        Advance(0.6);
        ASSERT_EQ(ui.navigation->GetTopStackViewName(), "Tile Journey");
        EXPECT_TRUE(tile.isL2ContentSeen);
        const std::vector<int> shown = Visible();
        // The upgrade rung is looked for on its own, because whether the quiz rung 5 stands beside
        // it depends on the partner.
        EXPECT_NE(std::find(shown.begin(), shown.end(), 6), shown.end()) << "the upgrade step";
        EXPECT_EQ(std::find(shown.begin(), shown.end(), 5) != shown.end(), journey->hasL2Quiz);
        ui.navigation->GoToPreviousScreen();
        Advance(0.7);
    }
}

// The page must draw its texts from the partner's record and remember that record as the current
// one.
TEST_F(TileJourneyTest, TheGoodsPageShowsTheGoodsPartnersOwnWriteUp) {
    GoodTile& tile = MakeGoodTile("GD1");
    const PartnerData pd = gm->gameData().FindPartnerDataByCode("GD1");
    // Without this, an empty write-up would match an empty body and the check below would prove
    // nothing.
    ASSERT_FALSE(pd.lvl1_WriteUp.empty());
    screens.InitGoodsContent(tile);
    GoodTileEventView& goods = *screens.goods;
    EXPECT_EQ(goods.headerText->text(), pd.brandName);
    EXPECT_EQ(goods.bodyText->text(), pd.lvl1_WriteUp);
    EXPECT_EQ(goods.currentPD.code, "GD1");
}

// Shows rewards that belong to no open level. The header must name the reward's brand, and the
// navigation bar changes to the content type, with the zone's name, for a zone reward alone.
TEST_F(TileJourneyTest, ARewardShownAloneNamesItsBrandAndAZoneRewardItsZone) {
    struct Case {
        const char* source;
        const char* rwdTag;
        Enumerations::NavHeaderType bar;
    };
    const Case cases[] = {
        {"ZONE", "Flavour Zone", Enumerations::NavHeaderType::CONTENT},
        {"chance", "Chance Tile Reward", Enumerations::NavHeaderType::BLAND},
        {"STORE", "Store", Enumerations::NavHeaderType::BLAND},
        {"L3", "", Enumerations::NavHeaderType::BLAND},
    };
    // A tile of another partner is open underneath, so a header taken from the tile instead of the
    // reward would be noticed.
    CategoryTile& tile = MakeTile("main", "F1", 1);
    Open(tile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Reward reward;
        reward.source = c.source;
        reward.rwdTag = c.rwdTag;
        reward.brandName = "Harbour Noodle Bar";
        reward.rewardName = "A bowl on us";
        journey->ShowL3AsGenericReward(reward);
        Advance(0.6);
        ASSERT_EQ(ui.navigation->GetTopStackViewName(), "L3 Content");
        EXPECT_EQ(journey->l3_content->headerText->text(), "Harbour Noodle Bar");
        EXPECT_EQ(ui.navigation->topBarType(), c.bar);
        if (c.bar == Enumerations::NavHeaderType::CONTENT) {
            EXPECT_EQ(ui.navigation->headerText->text(), c.rwdTag);
        }
        // One step back is enough: the journey stays open for the next reward.
        ui.navigation->GoToPreviousScreen();
        Advance(0.6);
    }
}

// Takes the donation amount through buttons, typing, reset and sending. The field's text and
// currentValue are two copies of one amount, and the steps check that they agree.
TEST_F(TileJourneyTest, TheDonationPanelStepsTakesWholeNumbersAndSends) {
    GoodTile& tile = MakeGoodTile("GD1");
    screens.InitGoodsContent(tile);
    GoodTileEventView& goods = *screens.goods;
    ui.navigation->ShowOtherView(*goods.gameObject().GetComponent<engine::views::View>());
    Advance(0.6);
    engine::ui::InputField& field = *goods.donationInput;
    EXPECT_EQ(field.text(), "0");
    Click(goods.plusButton->gameObject());
    Click(goods.plusButton->gameObject());
    // Two taps make 200, so one step is 100; three taps down then lead to 200 - 300 = -100.
    EXPECT_EQ(field.text(), "200");
    EXPECT_EQ(goods.currentValue, 200);
    for (int i = 0; i < 3; ++i) {
        Click(goods.minusButton->gameObject());
    }
    EXPECT_EQ(goods.currentValue, -100) << "no lower bound";

    struct Typed {
        const char* text;
        int amount;
        bool rejected;
    };
    // The order matters, since a rejected entry falls back to the last accepted amount: 350 stands
    // through the next three, then -40 is taken and the last entry returns to it. "12x" is refused
    // whole and not read as 12, and 99999999999 is beyond a 32-bit int, whose largest value is
    // 2147483647.
    const Typed typed[] = {
        {"350", 350, false}, {"abc", 350, true},  {"12x", 350, true},
        {"", 350, true},     {"-40", -40, false}, {"99999999999", -40, true},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        // Cleared for each entry, so a message from an earlier rejection is not taken for this
        // one.
        log.Sink().Clear();
        field.SetText(t.text);
        // Called directly, because SetText stands in for the typing and the check is what the test
        // is after.
        goods.ValidateAndApplyUserInput();
        EXPECT_EQ(goods.currentValue, t.amount);
        EXPECT_EQ(field.text(), t.rejected ? std::to_string(t.amount) : std::string(t.text));
        EXPECT_EQ(log.Sink().Contains("Invalid value entered!"), t.rejected);
    }
    Click(goods.resetButton->gameObject());
    EXPECT_EQ(field.text(), "0");

    // Sends an amount other than zero, so that the zero expected at the end shows a real reset.
    Click(goods.plusButton->gameObject());
    Click(goods.sendButton->gameObject());
    Advance(0.6);
    EXPECT_TRUE(log.Sink().Contains("Donation sent!"));
    EXPECT_NE(ui.navigation->GetTopStackViewName(), "Good Tile Content") << "the page closed";
    EXPECT_EQ(goods.currentValue, 0) << "the amount is not kept once the page is off";
}

// First an edited record with a single link, then the shipped record with all of them, on the same
// page, so buttons hidden by the first load must come back with the second.
TEST_F(TileJourneyTest, TheGoodsPageShowsOnlyTheLinksThePartnerHasAndOpensThem) {
    GoodTile& tile = MakeGoodTile("GD1");
    PartnerData pd = gm->gameData().FindPartnerDataByCode("GD1");
    pd.link_IG.clear();
    pd.link_Website.clear();
    pd.link_EStore.clear();
    pd.link_FB = "https://facebook.example/millgate";
    screens.InitGoodsContent(tile);
    GoodTileEventView& goods = *screens.goods;
    // Replaces the shipped record that InitGoodsContent has just loaded with the edited copy.
    goods.InitContent(tile, pd);
    ui.navigation->ShowOtherView(*goods.gameObject().GetComponent<engine::views::View>());
    Advance(0.6);
    // In the order of PartnerLinkButtons: Instagram, Facebook, website, store. Facebook is the one
    // link left.
    const bool expected[] = {false, true, false, false};
    for (int i = 0; i < PartnerLinkButtons::COUNT; ++i) {
        EXPECT_EQ(goods.links.buttons[static_cast<std::size_t>(i)]->gameObject().activeSelf(),
                  expected[i])
            << PartnerLinkButtons::TypeName(static_cast<PartnerLinkButtons::Which>(i));
    }
    Click(goods.links.buttons[PartnerLinkButtons::FACEBOOK]->gameObject());
    // Compares the whole list, so a second address opened by the same tap would fail.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{pd.link_FB});
    EXPECT_TRUE(PlayerEvents("Visit_Website_Event").empty()) << "the goods page reports no visit";

    // The full record: every link, and the donation link names the store's address.
    goods.InitContent(tile);
    const PartnerData full = gm->gameData().FindPartnerDataByCode("GD1");
    ASSERT_FALSE(full.link_EStore.empty());
    for (const auto& button : goods.links.buttons) {
        EXPECT_TRUE(button->gameObject().activeSelf());
    }
    EXPECT_EQ(goods.links.estoreLinkText->text(), full.link_EStore);
}

// Leaves the prompt once by a tap and once by the back key. Both are accepted after the prompt has
// come in, which is also when the line inviting the player to go on appears.
TEST_F(TileJourneyTest, TheDonationPromptLeavesOnATapOrTheBackKeyOnlyOnceShown) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "tap");
        screens.ShowView(scenes::PLEASE_DONATE);
        engine::views::Popup* prompt = platform.popups.FindVisible(scenes::PLEASE_DONATE);
        ASSERT_NE(prompt, nullptr);
        // The rule for leaving sits as a component on the popup's object, beside the popup itself.
        auto* rule = prompt->gameObject().GetComponent<TileEventPopup>();
        ASSERT_NE(rule, nullptr);
        EXPECT_FALSE(rule->canContinue) << "while it comes in";
        EXPECT_FALSE(rule->continuePrompt->activeSelf());
        Advance(0.6);
        EXPECT_TRUE(rule->canContinue);
        EXPECT_TRUE(rule->continuePrompt->activeSelf());
        if (byBackKey) {
            PressBackKey();
        } else {
            Click(prompt->gameObject());
        }
        Advance(0.6);
        EXPECT_FALSE(prompt->visible());
        // The flag must drop again on leaving; otherwise the prompt's next showing, as in the
        // second turn, could be dismissed while still coming in.
        EXPECT_FALSE(rule->canContinue);
    }
}

// Walks the shipped content as the screens would and asks the atlases for each picture named. It
// covers tile faces, page headers, levels, rewards, placeholders and achievement badges.
TEST_F(TileJourneyTest, EveryPictureTheContentNamesIsDrawn) {
    // The shipped atlases, read from their files as the game reads them.
    engine::sdl::SdlImageDecoder decoder;
    engine::SpriteLibrary library(gametest::AssetRoot() / "sprites", &decoder, nullptr);
    std::vector<std::string> missing;
    // Gathers what is missing instead of failing at once, so a single run lists all the gaps. An
    // empty name counts as missing too.
    auto check = [&](const engine::SpriteRef& ref, const std::string& what) {
        if (ref.name.empty() || !library.Has(ref.atlas, ref.name)) {
            missing.push_back(what + ": " + ref.atlas + "/" + ref.name);
        }
    };
    const GameData& data = gm->gameData();
    const std::pair<const char*, const std::vector<TileData>*> boards[] = {
        {"main", &data.tileDatas},      {"flavour", &data.tileData_f},
        {"heritage", &data.tileData_h}, {"diviruz", &data.tileData_p},
        {"art", &data.tileData_a},
    };
    for (const auto& [board, tiles] : boards) {
        for (const TileData& td : *tiles) {
            const std::string where = std::string(board) + " " + td.code;
            engine::GameObject& object = scene->CreateObject("Tile " + where);
            object.SetActive(false);
            // Stays null for tile types that have no content page; for those just the picture
            // named in the data is checked.
            Tile* tile = nullptr;
            if (td.type == "zone") {
                auto& zone = object.AddComponent<ZoneCategoryTile>();
                // The zone is told its board before InitWithTileData, so the initialisation can
                // already use it.
                zone.SetBoard(board);
                tile = &zone;
            } else if (td.type == "category") {
                tile = &object.AddComponent<CategoryTile>();
            } else if (td.type == "good") {
                tile = &object.AddComponent<GoodTile>();
            }
            if (tile == nullptr) {
                check({"TileSprites", td.imgSrc}, where + " tile");
                continue;
            }
            // The loop's record is constant, and CreateStringId changes the one it is called on.
            TileData copy = td;
            copy.CreateStringId();
            tile->InitWithTileData(copy);
            // Takes the atlas and sprite from the tile after its initialisation, so the tile's own
            // choice is tested and not the raw name in the data.
            check({tile->tileSprAtlas, tile->tileImageSprite}, where + " tile");
            // A zone carries its partner data within its tile record; the others are looked up by
            // code.
            const PartnerData pd = td.type == "zone" ? td.ExtractZonePartnerData()
                                                     : data.FindPartnerDataByCode(td.code);
            if (td.type == "good") {
                check(PartnerPictures::Goods(pd), where + " goods page");
                continue;
            }
            check(PartnerPictures::Header(*tile, pd), where + " header");
            // Zones and in-house tiles have content for level 1 alone, as the ladder test shows;
            // the other category tiles go up to level 3.
            const int levels = td.type == "zone" || tile->isInHouse ? 1 : 3;
            for (int level = 1; level <= levels; ++level) {
                check(PartnerPictures::Level(*tile, pd, level),
                      where + " level " + std::to_string(level));
            }
        }
    }
    for (const RewardData& rd : data.planBData) {
        // Only the key, tile code and source are filled in, and no tile is passed, so the picture
        // has to be found from these three.
        Reward reward;
        reward.rewardKey = rd.rewardKey;
        reward.tileCode = rd.tileCode;
        reward.source = rd.rwdFrom;
        check(PartnerPictures::RewardPicture(reward, nullptr), "reward " + rd.rewardKey);
    }
    check(PartnerPictures::Placeholder(0), "placeholder");
    check(PartnerPictures::Placeholder(1), "placeholder");
    check(PartnerPictures::VideoThumbnail(), "video thumbnail");
    // The achievement titles' badges, as the tracker names them, and the grand prize's.
    engine::GameObject& trackerObject = scene->CreateObject("Achievements");
    // Switched off before the tracker is added: its sprite names are wanted here, not its work in
    // the scene.
    trackerObject.SetActive(false);
    const auto& tracker = trackerObject.AddComponent<AchievementTracker>();
    using Enumerations::AchievementTitle;
    for (AchievementTitle title : {AchievementTitle::FOODIE_KING, AchievementTitle::ISLAND_HOPPER,
                                   AchievementTitle::KIASU_HOARDER, AchievementTitle::INFLUENCER}) {
        check({tracker.titlesAtlas, tracker.SpriteNameOf(title)},
              "title " + AchievementCheck::AchievementTitleToString(title));
    }
    check({tracker.titlesAtlas, tracker.grandPrizeSprName}, "grand prize");
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_GT(library.Atlas("TileSprites").size(), 30u) << "the files were read";
}

// Gives the page one link at a time and checks which button shows, which address opens and what
// the visit report says.
TEST_F(TileJourneyTest, ALevelPageShowsOnlyThePartnersLinksAndReportsEachVisitByType) {
    CategoryTile& tile = MakeTile("main", "F1", 2);
    tile.isL1ContentSeen = true;
    Open(tile);
    Click(ItemAt(1).gameObject());
    Advance(0.6);
    ASSERT_EQ(ui.navigation->GetTopStackViewName(), "L1 Content");
    TileContentView& page = *journey->l1_content;
    for (int which = 0; which < PartnerLinkButtons::COUNT; ++which) {
        const auto kind = static_cast<PartnerLinkButtons::Which>(which);
        SCOPED_TRACE(PartnerLinkButtons::TypeName(kind));
        PartnerData pd = gm->gameData().FindPartnerDataByCode("F1");
        pd.link_IG.clear();
        pd.link_FB.clear();
        pd.link_Website.clear();
        pd.link_EStore.clear();
        // The page has no button for this link; it is set so that a button wrongly shown for it
        // would be seen.
        pd.link_YT = "https://video.example/never-shown";
        // The index is part of the address, so a button opening another link's address is caught.
        const std::string address = "https://partner.example/" + std::to_string(which);
        (which == 0   ? pd.link_IG
         : which == 1 ? pd.link_FB
         : which == 2 ? pd.link_Website
                      : pd.link_EStore) = address;
        page.LoadContent(tile, pd);
        for (int i = 0; i < PartnerLinkButtons::COUNT; ++i) {
            EXPECT_EQ(page.links.buttons[static_cast<std::size_t>(i)]->gameObject().activeSelf(),
                      i == which)
                << i;
        }
        // The event log runs on through the loop, so the visit is checked as one more than before.
        const std::size_t visits = PlayerEvents("Visit_Website_Event").size();
        Click(page.links.buttons[static_cast<std::size_t>(which)]->gameObject());
        ASSERT_FALSE(opener.opened().empty());
        EXPECT_EQ(opener.opened().back(), address);
        const auto sent = PlayerEvents("Visit_Website_Event");
        ASSERT_EQ(sent.size(), visits + 1);
        // Compares the full data text, so an extra field in the report would fail too.
        EXPECT_EQ(sent.back().dataJson,
                  std::string("{\"Type\":\"") + PartnerLinkButtons::TypeName(kind) + "\"}");
    }
    // A page loaded again answers a tap once, not once per load.
    const std::size_t opened = opener.opened().size();
    Click(page.links.buttons[PartnerLinkButtons::ESTORE]->gameObject());
    EXPECT_EQ(opener.opened().size(), opened + 1);
}

// The prompt depends on the quiz of the page's own level. One tile at level 2 serves both pages,
// with the flags set anew for each case.
TEST_F(TileJourneyTest, ALevelPageSaysWhileItsQuizIsStillOpen) {
    struct Case {
        const char* name;
        int level;  // the page: 1 or 2
        bool quizDone;
        bool shown;
    };
    const Case cases[] = {
        {"level 1, quiz open", 1, false, true},
        {"level 1, quiz answered", 1, true, false},
        {"level 2, quiz open", 2, false, true},
        {"level 2, quiz answered", 2, true, false},
    };
    CategoryTile& tile = MakeTile("main", "F1", 2);
    const PartnerData pd = gm->gameData().FindPartnerDataByCode("F1");
    // Both quizzes must exist in the shipped record, or a hidden prompt would be explained by the
    // missing quiz and not by the answer.
    ASSERT_FALSE(pd.lvl1_QuizId.empty());
    ASSERT_FALSE(pd.lvl2_QuizId.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other level's quiz always stays open: with level 2 answered, level 1 is still false,
        // and the prompt on the level-2 page must be hidden all the same.
        tile.isL1QuizDone = c.level == 1 && c.quizDone;
        tile.isL2QuizDone = c.level == 2 && c.quizDone;
        TileContentView& page = c.level == 1 ? *journey->l1_content : *journey->l2a_content;
        page.LoadContent(tile, pd);
        ASSERT_TRUE(page.contentUpgradePrompt);
        EXPECT_EQ(page.contentUpgradePrompt->activeSelf(), c.shown);
    }
    // A partner without a quiz never shows it.
    PartnerData noQuiz = pd;
    noQuiz.lvl1_QuizId.clear();
    // The quiz counts as unanswered, so the empty quiz id is the one reason left for the prompt to
    // stay hidden.
    tile.isL1QuizDone = false;
    journey->l1_content->LoadContent(tile, noQuiz);
    EXPECT_FALSE(journey->l1_content->contentUpgradePrompt->activeSelf());
}

}  // namespace
