/*
 * Drives the achievement tracker on a built board scene, from a tile's level change to the stored
 * title, the popup and the call to the backend. The fixture connects the events, and the tests
 * then set tile levels silently and raise one event at the moment they want a check. The results
 * are read from the inventory, the saved preferences, the popups and the log. No backend client is
 * attached, so the log line saying so marks an attempted submission, and the tests count those
 * lines.
 */
#include "game/core/AchievementTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/UiPlatform.h"
#include "game/board/CategoryTile.h"
#include "game/core/AchievementCheck.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/board/BoardScene.h"

namespace {

using Category = CategoryTile::Category;
using Enumerations::AchievementTitle;

// The fixture subscribes to each of these boards. The grand prize needs all four complete, and the
// tests finish the first three before art to show that three are not enough.
constexpr const char* PARTNER_BOARDS[] = {"flavour", "heritage", "diviruz", "art"};

TEST(AchievementCheckNames, TitlesCategoriesAndDisplayNames) {
    struct Case {
        AchievementTitle title;
        Category category;
        const char* name;
    };
    const std::vector<Case> cases = {
        {AchievementTitle::FOODIE_KING, Category::FOOD, "Top Foodie"},
        {AchievementTitle::ISLAND_HOPPER, Category::SPACES, "Expert Explorer"},
        {AchievementTitle::KIASU_HOARDER, Category::GOODS, "VIP Shopper"},
        {AchievementTitle::INFLUENCER, Category::FACES, "Social Star"},
    };
    // Both directions are checked for each row, so the two mappings must stay inverse to each
    // other for these four titles.
    for (const Case& c : cases) {
        EXPECT_EQ(AchievementCheck::AchievementTitleToCategory(c.title), c.category) << c.name;
        EXPECT_EQ(AchievementCheck::CategoryToAchievementTitle(c.category), c.title) << c.name;
        EXPECT_EQ(AchievementCheck::AchievementTitleToString(c.title), c.name);
    }
    EXPECT_EQ(AchievementCheck::AchievementTitleToString(AchievementTitle::CRAZY_RICH),
              "CRAZY RICH SINGAPOREAN");
    // CRAZY_RICH has no category of its own and shares SPACES with ISLAND_HOPPER. Going from
    // CRAZY_RICH to a category and back therefore ends at ISLAND_HOPPER, so the category cannot be
    // used to recognise this title.
    EXPECT_EQ(AchievementCheck::AchievementTitleToCategory(AchievementTitle::CRAZY_RICH),
              Category::SPACES);
    // A number outside the enum does not throw but takes a default, SPACES here and FOODIE_KING in
    // the opposite direction below.
    EXPECT_EQ(AchievementCheck::AchievementTitleToCategory(static_cast<AchievementTitle>(9)),
              Category::SPACES);
    EXPECT_EQ(AchievementCheck::AchievementTitleToString(static_cast<AchievementTitle>(5)), "");
    EXPECT_EQ(AchievementCheck::CategoryToAchievementTitle(static_cast<Category>(7)),
              AchievementTitle::FOODIE_KING);
}

// Holds the popup toolkit for the fixture below. A base listed before the board scene, so the
// toolkit outlives the frame the board scene runs while it is torn down (the engine keeps
// running the toolkit's systems until it is gone itself).
struct UiHolder {
    // Declared before the platform, which is built with these fonts. Members are destroyed in
    // reverse order, so the fonts are still there while the platform goes.
    testing_fonts::FixedFonts fonts;
    std::unique_ptr<engine::views::UiPlatform> platform;
};

// The board scene with the popup toolkit, the tracker on the game manager's object and the
// connections the scene makes: every main board category tile's level change runs the check,
// every partner board's completion tries the grand prize.
class AchievementTrackerTest : private UiHolder, public boardtest::BoardScene {
protected:
    // The platform needs the engine, which exists only once the BoardScene base has been
    // constructed, so it cannot be made in UiHolder itself. The assignment stores it in the
    // holder, and its result is dereferenced at once to bind ui, which owns nothing.
    AchievementTrackerTest()
        : ui(*(platform = std::make_unique<engine::views::UiPlatform>(engine, fonts))) {
        engine::GameObject& canvas = scene->CreateObject("Popups");
        engine::ui::CreateCanvas(canvas, 10);
        ui.popups.SetRoot(canvas);
        // The counts follow what the tracker fills in. The title popup needs two labels, for the
        // title and the sentence, and one image for the sprite; the grand prize popup gets one
        // label and no image.
        ui.popups.RegisterTemplate(AchievementTracker::ACHIEVEMENT_POPUP, Template(2, 1));
        ui.popups.RegisterTemplate(AchievementTracker::GRAND_PRIZE_POPUP, Template(1, 0));

        tracker = &gm->gameObject().AddComponent<AchievementTracker>();
        tracker->popups = &ui.popups;
        // The two callbacks only record that they were called, so the tests can compare the opened
        // addresses and the number of dashboard refreshes without a browser or a dashboard.
        tracker->openUrl = [this](const std::string& url) { opened.push_back(url); };
        tracker->updateMainDashTitles = [this] { ++dashRefreshes; };
        // Each tile has its own subscription, so one raised event runs one check, and that check
        // looks at the whole board, not just at the tile that raised it.
        for (CategoryTile* tile : MainCategoryTiles()) {
            tile->onTileLevelChanged.Subscribe([this] { tracker->CheckAndRegisterAchievements(); });
        }
        for (const char* slug : PARTNER_BOARDS) {
            Board(slug).onBoardComplete.Subscribe([this] { tracker->TrySubmitWeeklyGrandPrize(); });
        }
        RunFrame();
    }

    // A popup with `labels` labels, `images` images and one button that does nothing of its own.
    static engine::views::PopupTemplate Template(int labels, int images) {
        engine::views::PopupTemplate t;
        t.destroyOnHide = true;
        // The counts are captured by value because build is called after Template has returned,
        // when its parameters no longer exist.
        t.build = [labels, images](engine::GameObject& root) -> engine::views::Popup& {
            auto& popup = root.AddComponent<engine::views::Popup>();
            for (int i = 0; i < labels; ++i) {
                engine::GameObject& o = root.CreateChild("Label" + std::to_string(i));
                o.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 40});
                popup.labels.emplace_back(o.AddComponent<engine::ui::Text>());
            }
            for (int i = 0; i < images; ++i) {
                engine::GameObject& o = root.CreateChild("Image" + std::to_string(i));
                o.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {90, 90});
                popup.images.emplace_back(o.AddComponent<engine::ui::Image>());
            }
            engine::GameObject& b = root.CreateChild("Button");
            b.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 200}, {200, 60});
            popup.buttons.emplace_back(b.AddComponent<engine::ui::Button>());
            return popup;
        };
        return t;
    }

    // Tiles of other kinds fail the cast and are left out, and without a category all category
    // tiles are returned. The order of the board list is kept, which is what front() and back()
    // refer to in the tests.
    std::vector<CategoryTile*> MainCategoryTiles(std::optional<Category> only = std::nullopt) {
        std::vector<CategoryTile*> tiles;
        for (Tile* tile : objects.mainBoard->BoardTileList()) {
            auto* category = dynamic_cast<CategoryTile*>(tile);
            if (category != nullptr && (!only || category->tileCategory == *only)) {
                tiles.push_back(category);
            }
        }
        return tiles;
    }

    // Sets a main board tile's level in the inventory and on the tile, without the event.
    void SetLevel(CategoryTile& tile, std::int32_t level) {
        // With no event there is no check, so a test can prepare many tiles and still choose the
        // moment at which the tracker looks at them.
        Own("main", tile.tileData.tileNo, level);
    }
    // Sets every tile of the category to its highest level but holds back the last one's event.
    CategoryTile& MaxAllButLast(Category category) {
        // None of the tiles raises its event here. The returned tile already stands at its highest
        // level, so passing it to RaiseToMax sets the same level again and raises the single event
        // that starts the check. The category must have at least one tile, since the last one is
        // dereferenced.
        auto tiles = MainCategoryTiles(category);
        for (CategoryTile* tile : tiles) {
            SetLevel(*tile, tile->maxTileLevel);
        }
        return *tiles.back();
    }
    // A level change as a tile raises it after an upgrade.
    void RaiseToMax(CategoryTile& tile) {
        SetLevel(tile, tile.maxTileLevel);
        tile.onTileLevelChanged.Raise();
    }
    void CompletePartnerBoard(const std::string& slug) {
        QuorvaleBoard& board = Board(slug);
        // The order matters. The board must be built before its tiles can be listed, the inventory
        // must be filled before the levels are loaded onto the tiles, and the completion check
        // comes last so that it sees the finished board.
        board.EnsureBuilt();
        for (Tile* tile : board.BoardTileList()) {
            if (auto* category = dynamic_cast<CategoryTile*>(tile)) {
                inv().SetTileOwned(category->tileId, category->maxTileLevel);
            }
        }
        board.LoadPlayerInventoryToTiles();
        board.OnNewZoneTileComplete();  // what the last zone tile's level change runs
    }

    std::vector<std::string> VisiblePopups() const {
        std::vector<std::string> names;
        for (engine::views::Popup* p : ui.popups.VisiblePopups()) {
            names.push_back(p->popupName);
        }
        return names;
    }
    // Shows queued popups, then presses the visible one's first button and lets it hide.
    std::string PressVisiblePopup(std::vector<std::string>* labels = nullptr,
                                  std::string* sprite = nullptr) {
        // The first wait lets a queued popup appear and the second lets the pressed one hide, so
        // calling this repeatedly walks through the queue. An empty result means that nothing was
        // visible, which the tests use to show that no popup is left.
        Advance(1.0);
        auto visible = ui.popups.VisiblePopups();
        if (visible.empty()) {
            return "";
        }
        engine::views::Popup& popup = *visible.front();
        // Copied before the press, because the template asks for the popup to be destroyed on
        // hiding and the reference must not be used after the second wait.
        const std::string name = popup.popupName;
        if (labels != nullptr) {
            labels->clear();
            for (auto& label : popup.labels) {
                labels->push_back(label->text());
            }
        }
        if (sprite != nullptr && !popup.images.empty()) {
            *sprite = popup.images[0]->sprite.atlas + "/" + popup.images[0]->sprite.name;
        }
        popup.ButtonAt(0)->Press();
        Advance(1.0);
        return name;
    }
    // Counts lines, so a line that holds the fragment twice adds one. The count covers everything
    // captured so far; a test that expects no further call therefore checks that the earlier total
    // is unchanged.
    int LogCount(const std::string& fragment) {
        int n = 0;
        for (const auto& line : log.Sink().Lines()) {
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    engine::views::UiPlatform& ui;
    AchievementTracker* tracker = nullptr;
    std::vector<std::string> opened;
    int dashRefreshes = 0;
};

TEST_F(AchievementTrackerTest, EachCategoryTitleNeedsEveryTileOfItsCategoryAtItsHighestLevel) {
    struct Case {
        AchievementTitle title;
        Category category;
    };
    const std::vector<Case> cases = {
        {AchievementTitle::FOODIE_KING, Category::FOOD},
        {AchievementTitle::ISLAND_HOPPER, Category::SPACES},
        {AchievementTitle::KIASU_HOARDER, Category::GOODS},
        {AchievementTitle::INFLUENCER, Category::FACES},
    };
    const QuorvaleBoard& mainBoard = *objects.mainBoard;
    // Each turn leaves its category at the highest level, so the categories add up. INFLUENCER
    // comes last and is the first turn on which all four are complete, which is why CRAZY_RICH is
    // expected only there.
    for (const Case& c : cases) {
        const auto name = AchievementCheck::AchievementTitleToString(c.title);
        EXPECT_FALSE(AchievementCheck::HasAchievedTitle(c.title, mainBoard)) << name;
        auto tiles = MainCategoryTiles(c.category);
        ASSERT_FALSE(tiles.empty());
        for (CategoryTile* tile : tiles) {
            SetLevel(*tile, tile->maxTileLevel);
        }
        EXPECT_TRUE(AchievementCheck::HasAchievedTitle(c.title, mainBoard)) << name;
        // One tile a level short (in-house tiles stop at 1, so take one that goes higher).
        for (CategoryTile* tile : tiles) {
            if (tile->maxTileLevel > 1) {
                SetLevel(*tile, tile->maxTileLevel - 1);
                EXPECT_FALSE(AchievementCheck::HasAchievedTitle(c.title, mainBoard)) << name;
                // Put back before leaving the loop, or this category would stay a level short and
                // CRAZY_RICH would never become due in the last turn.
                SetLevel(*tile, tile->maxTileLevel);
                break;
            }
        }
        EXPECT_EQ(AchievementCheck::HasAchievedTitle(AchievementTitle::CRAZY_RICH, mainBoard),
                  c.title == AchievementTitle::INFLUENCER)
            << "CRAZY_RICH only once all four are due, after " << name;
    }
    EXPECT_TRUE(AchievementCheck::HasAchievedTitle(AchievementTitle::CRAZY_RICH))
        << "the board scene's main board is the one read";

    // A board that has not built its tiles achieves nothing.
    engine::GameObject& unbuilt = scene->CreateObject("Unbuilt");
    // Switched off before the board is added, which keeps the board from building its tiles. An
    // empty list must count as not achieved, although a plain "every tile is at its highest level"
    // would hold for it.
    unbuilt.SetActive(false);
    QuorvaleBoard& empty = unbuilt.AddComponent<QuorvaleBoard>();
    for (const Case& c : cases) {
        EXPECT_FALSE(AchievementCheck::HasAchievedTitle(c.title, empty));
    }
    EXPECT_FALSE(AchievementCheck::HasAchievedTitle(AchievementTitle::CRAZY_RICH, empty));
}

TEST_F(AchievementTrackerTest, TheLastFoodTileAtItsHighestLevelAnnouncesTopFoodieOnce) {
    CategoryTile& last = MaxAllButLast(Category::FOOD);
    // One level short of the highest, the event still runs a full check, but no title may be
    // stored yet.
    SetLevel(last, last.maxTileLevel - 1);
    last.onTileLevelChanged.Raise();
    EXPECT_FALSE(inv().HasAchievement(AchievementTitle::FOODIE_KING));
    EXPECT_EQ(dashRefreshes, 1) << "the dashboard refreshes after every check";

    RaiseToMax(last);
    EXPECT_TRUE(inv().HasAchievement(AchievementTitle::FOODIE_KING));
    // The saved text has one digit for each title in enum order. FOODIE_KING is the first, so
    // earning it alone gives 10000, and all five give 11111.
    EXPECT_EQ(prefs->GetString("achievements"), "10000");
    std::vector<std::string> labels;
    std::string sprite;
    EXPECT_EQ(PressVisiblePopup(&labels, &sprite), "Achievement Title");
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Top Foodie",
                          "You've unlocked all the <b>FOOD</b> tiles and earned the title of"}));
    EXPECT_EQ(sprite, "Titles/foodieking");
    EXPECT_TRUE(VisiblePopups().empty()) << "the first button hides it";

    // Further level changes of main board tiles do not announce it again.
    RaiseToMax(last);
    RaiseToMax(*MainCategoryTiles(Category::SPACES).front());
    Advance(1.0);
    EXPECT_TRUE(VisiblePopups().empty());
    EXPECT_FALSE(inv().HasAchievement(AchievementTitle::ISLAND_HOPPER));
    // Four events were raised in this test: one a level short, one that earned the title and two
    // afterwards. The refresh does not depend on a new title.
    EXPECT_EQ(dashRefreshes, 4);
}

TEST_F(AchievementTrackerTest, TheFourthTitleStoresCrazyRichButAnIncompleteZoneKeepsTheEntryBack) {
    // These categories are filled without an event, so no check has run and no title is stored
    // when the partner boards complete below. This is the state in which a completed board must
    // not send an entry.
    for (Category c : {Category::FOOD, Category::SPACES, Category::GOODS}) {
        MaxAllButLast(c);
    }
    for (const char* slug : {"flavour", "heritage", "diviruz"}) {
        CompletePartnerBoard(slug);
    }
    EXPECT_EQ(LogCount("no backend client for SubmitForGrandPrize"), 0)
        << "partner boards complete without CRAZY_RICH send nothing";

    // The last faces tile: one pass stores all four titles, then CRAZY_RICH.
    RaiseToMax(MaxAllButLast(Category::FACES));
    for (int t = 0; t < Enumerations::ACHIEVEMENT_TITLE_COUNT; ++t) {
        EXPECT_TRUE(inv().HasAchievement(static_cast<AchievementTitle>(t))) << t;
    }
    EXPECT_EQ(prefs->GetString("achievements"), "11111");
    EXPECT_EQ(LogCount("no backend client for SubmitForCrazyRich"), 1) << "the backend is told";
    EXPECT_EQ(LogCount("no backend client for SubmitForGrandPrize"), 0) << "\"art\" is incomplete";

    // Each title is announced in turn, in title order; no grand prize popup.
    std::vector<std::string> shown;
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PressVisiblePopup(&labels), "Achievement Title");
        shown.push_back(labels.empty() ? "" : labels[0]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Top Foodie", "Expert Explorer", "VIP Shopper",
                                               "Social Star"}));
    // Five titles were stored but only four popups appear, so CRAZY_RICH is not announced with a
    // title popup of its own.
    EXPECT_EQ(PressVisiblePopup(), "");

    // A later check does not store or tell anything again.
    RaiseToMax(*MainCategoryTiles(Category::FOOD).front());
    EXPECT_EQ(LogCount("no backend client for SubmitForCrazyRich"), 1);
    EXPECT_EQ(PressVisiblePopup(), "");
}

TEST_F(AchievementTrackerTest, TheLastPartnerBoardEntersACrazyRichPlayerForTheGrandPrize) {
    // Here each category raises its own event, so the titles are earned over four checks and
    // CRAZY_RICH is due at the fourth. The partner boards follow afterwards, the opposite order to
    // the test above.
    for (Category c : {Category::FOOD, Category::SPACES, Category::GOODS, Category::FACES}) {
        RaiseToMax(MaxAllButLast(c));
    }
    // Works through the four title popups, so that the next one to appear can only come from the
    // partner boards.
    for (int i = 0; i < 4; ++i) {
        PressVisiblePopup();
    }
    ASSERT_TRUE(inv().HasAchievement(AchievementTitle::CRAZY_RICH));

    for (const char* slug : {"flavour", "heritage", "diviruz"}) {
        CompletePartnerBoard(slug);
        EXPECT_EQ(LogCount("no backend client for SubmitForGrandPrize"), 0) << slug;
    }
    EXPECT_EQ(PressVisiblePopup(), "");
    CompletePartnerBoard("art");
    EXPECT_EQ(LogCount("no backend client for SubmitForGrandPrize"), 1);
    EXPECT_EQ(PressVisiblePopup(), "Weekly Grand Prize");
    EXPECT_EQ(opened, (std::vector<std::string>{tracker->webSite}))
        << "its first button opens the game's web site";
    EXPECT_TRUE(VisiblePopups().empty());

    // The entry also needs CRAZY_RICH to be due by the board, not only stored: a main board tile
    // below its highest level keeps it back.
    CategoryTile& food = *MainCategoryTiles(Category::FOOD).front();
    // Level 0 takes one food tile out of the finished set while the stored titles and the partner
    // boards stay as they are. The count must remain 1, the entry sent when art was completed.
    SetLevel(food, 0);
    tracker->TrySubmitWeeklyGrandPrize();
    EXPECT_EQ(LogCount("no backend client for SubmitForGrandPrize"), 1);
}

}  // namespace

TEST_F(AchievementTrackerTest, WithoutThePopupTheTitleIsStoredAndTheMissingPopupNamedOnce) {
    engine::views::PopupManager bare;  // a layout without the two popups
    tracker->popups = &bare;
    // Drops a popup the tracker may already hold, so that it cannot announce the title through the
    // earlier manager.
    tracker->achPopup = {};
    Advance(1.0);
    RaiseToMax(MaxAllButLast(Category::GOODS));
    Advance(1.0);
    EXPECT_TRUE(inv().HasAchievement(AchievementTitle::KIASU_HOARDER));
    EXPECT_EQ(LogCount("no popup \"Achievement Title\" to announce VIP Shopper"), 1);
    // An absent popup may be logged below error level only, since the title itself is stored
    // without it.
    for (const auto& line : log.Sink().Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    tracker->popups = &ui.popups;  // `bare` goes before the scene's last frame
}
