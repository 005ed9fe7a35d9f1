// The dashboard in the board scene as the game builds it (offline, a new game in a temporary
// folder, the manual clock): every board's page and entry, what an entry says for each state of
// its tile, what a tap on it opens, the main page's filter and titles, the zone pages' reward
// entries, and the token change.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/EventLog.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/Popup.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/View.h"
#include "engine/views/ViewDirectory.h"
#include "game/backend/CloudSave.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/BoardInfo.h"
#include "game/core/AchievementCheck.h"
#include "game/core/AchievementTracker.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/MainDashTitleHeader.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TabGroup.h"
#include "game/screens/UIDashboardTile.h"
#include "game/screens/UpgradeTileEventView.h"
#include "game/screens/ZoneExpDashUIController.h"
#include "game/tile_events/PopupNames.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/BoardSceneFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

using Kind = UIDashboardTile::Kind;
using Look = UIDashboardTile::Look;
using Enumerations::NavHeaderType;

class DashboardSceneTest : public gametest::OfflineBoardSceneTest {
protected:
    DashboardSceneTest() {
        engine.Advance(clock, 1.0);
        // A new player's token choice and tutorial are not what these tests look at.
        while (!Nav().StackNames().empty()) {
            Nav().GoToPreviousScreen();
        }
        engine.Advance(clock, 1.0);
    }

    static NavigationManager& Nav() { return *NavigationManager::instance.Get(); }
    DashboardViewController& Dashboard() { return *front.dashboard.Get(); }
    static const GameVariables& Vars() { return GameBoards::Vars(); }
    void OpenDashboard() {
        Nav().GoToExperienceDashboard();
        engine.Advance(clock, 1.0);
    }
    static UIDashboardTile* EntryOf(const DashboardViewController::Entries& entries,
                                    const Tile& tile) {
        for (const auto& e : entries) {
            if (e && e->currentTile() == &tile) {
                return e.Get();
            }
        }
        return nullptr;
    }
    template <typename T>
    static T* FirstTile(std::string_view slug, bool acquired = false) {
        for (Tile* tile : GameBoards::Get().GetBoardBySlug(slug)->BoardTileList()) {
            auto* t = dynamic_cast<T*>(tile);
            if (t != nullptr && t->isAcquired == acquired &&
                (std::is_same_v<T, ZoneCategoryTile> ||
                 dynamic_cast<ZoneCategoryTile*>(tile) == nullptr) &&
                !t->isInHouse) {
                return t;
            }
        }
        return nullptr;
    }
    engine::views::Popup* VisiblePopup(const std::string& name) {
        return platform.popups.FindVisible(name);
    }
    // Presses "Acquire" on the acquisition fee's popup; false when that popup is not showing.
    bool PressAcquireOnThePayPopup() {
        engine::views::Popup* pay = VisiblePopup(UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY);
        if (pay == nullptr) {
            return false;
        }
        for (const auto& b : pay->buttons) {
            if (b && b->gameObject().name() == UpgradeTileEventView::UIBUTTON_NAME_ACQUIRE) {
                b->Press();
            }
        }
        return true;
    }
    void SetMoney(std::int32_t money) {
        PlayerInventory& inv = Record()->inventory();
        inv.Decrement(Enumerations::ResourceType::MONEY, inv.moneyBalance());
        inv.Increment(Enumerations::ResourceType::MONEY, money);
    }
};

// The sprite names an atlas of the shipped art holds.
std::set<std::string> AtlasSprites(const std::string& atlas) {
    std::ifstream in(gametest::AssetRoot() / "sprites" / atlas / "atlas.json");
    std::set<std::string> names;
    if (!in) {
        return names;
    }
    const nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json& frames = doc.at("sprites");
    for (const auto& [name, _] : frames.items()) {
        names.insert(name);
    }
    return names;
}

}  // namespace

// What an entry says for each state of its tile, with the shipped economy's prices.
TEST_F(DashboardSceneTest, AnEntrySaysWhatCanBeDoneNextWithTheTile) {
    ASSERT_NE(Record(), nullptr);
    const GameVariables& vars = Vars();
    const std::string acquire = "ACQUIRE Q$" + std::to_string(vars.AcquisitionCost());
    struct Case {
        const char* what;
        Kind kind;
        int level, maxLevel;
        bool inHouse;
        const char* code;
        UIDashboardTile::Status want;
    };
    const Case cases[] = {
        {"category, not owned",
         Kind::CATEGORY,
         0,
         3,
         false,
         "F1",
         {"L0", acquire, Look::PINK, true}},
        {"category, level 1",
         Kind::CATEGORY,
         1,
         3,
         false,
         "F1",
         {"L1", "UPGRADE Q$" + std::to_string(vars.GetUpgradeCost(1)), Look::BLUE, false}},
        {"category, level 2",
         Kind::CATEGORY,
         2,
         3,
         false,
         "F1",
         {"L2", "UPGRADE Q$" + std::to_string(vars.GetUpgradeCost(2)), Look::BLUE, false}},
        {"category at level 3",
         Kind::CATEGORY,
         3,
         3,
         false,
         "F1",
         {"L3", "VIEW REWARD", Look::YELLOW, false}},
        {"in-house at its top",
         Kind::CATEGORY,
         1,
         1,
         true,
         "FA3",
         {"L1", "VIEW", Look::YELLOW, false}},
        {"FA2 at level 2", Kind::CATEGORY, 2, 2, false, "FA2", {"L2", "VIEW", Look::YELLOW, false}},
        {"zone, not owned", Kind::ZONE, 0, 1, false, "FZ1", {"L0", "ACQUIRE", Look::PINK, true}},
        {"zone, owned", Kind::ZONE, 1, 1, false, "FZ1", {"L1", "VIEW", Look::YELLOW, false}},
        {"goods, not owned", Kind::GOODS, 0, 1, false, "GD1", {"L0", "ACQUIRE", Look::PINK, true}},
        {"goods, owned", Kind::GOODS, 1, 1, false, "GD1", {"L1", "VIEW", Look::YELLOW, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIDashboardTile::StatusFor(c.kind, c.level, c.maxLevel, c.inHouse, c.code, vars),
                  c.want)
            << c.what;
    }
}

// Every board has its page from the first show, visited or not, with one entry per tile of the
// kinds it lists, each drawn from art that ships.
TEST_F(DashboardSceneTest, EveryBoardsPageListsEachOfItsTilesWithItsPicture) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    ASSERT_EQ(Nav().GetTopStackViewName(), NavigationManager::DASHBOARD_VIEW);
    const GameData& data = GameManager::instance->gameData();
    for (const BoardInfo& board : BOARDS) {
        std::size_t expected = 0;
        for (const TileData& td : data.TilesOfBoard(board.slug)) {
            expected +=
                board.isMain() ? (td.type == "category" || td.type == "good") : td.type == "zone";
        }
        const DashboardViewController::Entries& entries =
            board.isMain()
                ? Dashboard().main_dashTiles
                : Dashboard().zone_dashTiles[static_cast<std::size_t>(board.dashboardTab - 1)];
        EXPECT_EQ(entries.size(), expected) << board.slug;
        for (const auto& handle : entries) {
            ASSERT_TRUE(handle) << board.slug;
            const UIDashboardTile& entry = *handle.Get();
            const engine::SpriteRef& picture = entry.tileImage->sprite;
            EXPECT_EQ(AtlasSprites(picture.atlas).count(picture.name), 1u)
                << board.slug << ": " << picture.atlas << "/" << picture.name;
            EXPECT_FALSE(entry.tileNameText->text().empty()) << board.slug;
            EXPECT_FALSE(entry.shown().statusText.empty())
                << board.slug << " " << entry.tileNameText->text() << " drew no status";
        }
    }
}

// Bought from the journey the dashboard opened, a tile's entry turns to its upgrade price at
// once, without the dashboard being opened again.
TEST_F(DashboardSceneTest, AnEntryFollowsAPaidAcquisitionFromTheJourneyItOpened) {
    ASSERT_NE(Record(), nullptr);
    SetMoney(100000);
    OpenDashboard();
    CategoryTile* tile = FirstTile<CategoryTile>("main");
    ASSERT_NE(tile, nullptr);
    UIDashboardTile* entry = EntryOf(Dashboard().main_dashTiles, *tile);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shown().look, Look::PINK);
    EXPECT_TRUE(entry->dimmedLayer->activeSelf());

    entry->button->Press();
    engine.Advance(clock, 1.0);
    ASSERT_EQ(Nav().GetTopStackViewName(), UpgradeTileEventView::VIEW_NAME);
    EXPECT_EQ(Nav().topBarType(), NavHeaderType::CONTENT);
    EXPECT_EQ(Nav().headerText->text(), "L0");
    tileScreens.journey->PromptPayAcquireFee();
    ASSERT_TRUE(PressAcquireOnThePayPopup());
    engine.Advance(clock, 1.0);
    ASSERT_EQ(tile->currentLevel, 1);
    EXPECT_EQ(entry->statusText->text(), "UPGRADE Q$" + std::to_string(Vars().GetUpgradeCost(1)));
    EXPECT_EQ(entry->shown().look, Look::BLUE);
    EXPECT_FALSE(entry->dimmedLayer->activeSelf());
}

// A zone tile bought from the dashboard on a board never played is reported to the backend
// like one bought on its own board, and its board shows it owned.
TEST_F(DashboardSceneTest, AZoneTileBoughtFromTheDashboardBeforeItsBoardIsPlayedIsReported) {
    ASSERT_NE(Record(), nullptr);
    SetMoney(100000);
    OpenDashboard();
    Dashboard().ShowTab(2);
    engine.Advance(clock, 0.5);
    auto* tile = FirstTile<ZoneCategoryTile>("heritage");
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(GameBoards::Get().GetBoardBySlug("heritage")->gameObject().activeInHierarchy());
    EntryOf(Dashboard().zone_dashTiles[1], *tile)->button->Press();
    engine.Advance(clock, 1.0);
    ASSERT_EQ(Nav().GetTopStackViewName(), UpgradeTileEventView::VIEW_NAME);
    reports.sent.clear();
    tileScreens.journey->PromptPayAcquireFee();
    ASSERT_TRUE(PressAcquireOnThePayPopup());
    engine.Advance(clock, 1.0);
    ASSERT_EQ(tile->currentLevel, 1);
    std::vector<EventData> acquired;
    for (const auto& [ev, data] : reports.sent) {
        if (ev == Enumerations::CustomEventEnum::ACQUIRE_TILE) {
            acquired.push_back(data);
        }
    }
    ASSERT_EQ(acquired.size(), 1u);
    const EventData expected = {
        {"TileID", tile->tileData.code},
        {"NewLevel", std::int64_t{1}},
        {"accumUpgradesQty", std::int64_t{Record()->inventory().AccumulatedUpgrades()}}};
    EXPECT_EQ(acquired[0], expected);
}

// What a tap on an entry opens, by kind of tile, and the top bar it leaves.
TEST_F(DashboardSceneTest, ATapOnAnEntryOpensTheTilesJourneyOrGoodsPage) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    struct Case {
        const char* what;
        Tile* tile;
        const DashboardViewController::Entries* entries;
        int tab;
        std::int32_t money;
        std::string top;    // the view on top afterwards
        std::string popup;  // the popup shown, if any
        std::string header;
    };
    auto* zone = FirstTile<ZoneCategoryTile>("heritage");
    auto* good = FirstTile<GoodTile>("main");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(good, nullptr);
    const std::int32_t cost = good->AcquisitionCost();
    const Case cases[] = {
        {"a zone tile not owned", zone, &Dashboard().zone_dashTiles[1], 2, 0,
         UpgradeTileEventView::VIEW_NAME, "", "L0"},
        {"a goods tile, money short by one", good, &Dashboard().main_dashTiles, 0, cost - 1,
         NavigationManager::DASHBOARD_VIEW, popup_names::NO_MONEY, "L0"},
        {"a goods tile, money enough", good, &Dashboard().main_dashTiles, 0, cost,
         NavigationManager::DASHBOARD_VIEW, UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY, "L0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Nav().GoToMainGame();
        OpenDashboard();
        SetMoney(c.money);
        Dashboard().ShowTab(c.tab);
        engine.Advance(clock, 0.5);
        UIDashboardTile* entry = EntryOf(*c.entries, *c.tile);
        ASSERT_NE(entry, nullptr);
        entry->button->Press();
        engine.Advance(clock, 1.0);
        EXPECT_EQ(Nav().GetTopStackViewName(), c.top);
        if (!c.popup.empty()) {
            EXPECT_NE(VisiblePopup(c.popup), nullptr) << c.popup;
        }
        EXPECT_EQ(Nav().topBarType(), NavHeaderType::CONTENT);
        EXPECT_EQ(Nav().headerText->text(), c.header);
        for (engine::views::Popup* p : platform.popups.VisiblePopups()) {
            if (p->popupName == UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY) {
                break;
            }
            p->Hide(false);
        }
        engine.Advance(clock, 1.0);
    }
    // The last case's popup buys the goods tile for its price.
    ASSERT_TRUE(PressAcquireOnThePayPopup());
    engine.Advance(clock, 1.0);
    EXPECT_TRUE(good->isAcquired);
    EXPECT_EQ(Record()->inventory().moneyBalance(), 0);
    EXPECT_EQ(EntryOf(Dashboard().main_dashTiles, *good)->statusText->text(), "VIEW");
}

// A tap on a zone tile on its own board shows Back and the tile's level, as the journey does
// everywhere, not the board's balances.
TEST_F(DashboardSceneTest, ATapOnAZoneTileOnItsBoardShowsBackAndItsLevel) {
    ASSERT_NE(Record(), nullptr);
    QuorvaleBoard& flavour = *GameBoards::Get().GetBoardBySlug("flavour");
    flavour.EnsureBuilt();
    auto* tile = FirstTile<ZoneCategoryTile>("flavour");
    ASSERT_NE(tile, nullptr);
    tile->HandleClickOnTile();
    engine.Advance(clock, 1.0);
    ASSERT_EQ(Nav().GetTopStackViewName(), UpgradeTileEventView::VIEW_NAME);
    EXPECT_EQ(Nav().topBarType(), NavHeaderType::CONTENT);
    EXPECT_TRUE(Nav().backButton->activeSelf());
    EXPECT_FALSE(Nav().mainGameUI->activeSelf());
    EXPECT_EQ(Nav().headerText->text(), "L0");
}

// The filter shows the sections it names and hides the others; a number it does not know
// changes nothing.
TEST_F(DashboardSceneTest, TheFilterShowsOnlyTheSectionsItNames) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    using S = DashboardViewController::Section;
    struct Case {
        int filter;
        std::vector<S> shown;
    };
    const std::vector<S> all{S::FOOD, S::FACES, S::SPACES, S::GOODS, S::SHOPS};
    const Case cases[] = {{1, {S::FOOD}},  {2, {S::FACES}}, {3, {S::SPACES}},
                          {4, {S::GOODS}}, {5, {S::SHOPS}}, {0, all},
                          {4, {S::GOODS}}, {9, {S::GOODS}}, {-1, {S::GOODS}}};
    for (const Case& c : cases) {
        Dashboard().FilterMainDashboard(c.filter);
        for (S s : all) {
            const bool want = std::find(c.shown.begin(), c.shown.end(), s) != c.shown.end();
            const auto i = static_cast<std::size_t>(s);
            EXPECT_EQ(Dashboard().headers[i]->activeSelf(), want)
                << "filter " << c.filter << " header " << i;
            EXPECT_EQ(Dashboard().layoutGrps[i]->activeSelf(), want)
                << "filter " << c.filter << " section " << i;
        }
    }
    // The chips choose the same way, and show which one is on.
    Dashboard().filterChips[2]->SetIsOn(true);
    EXPECT_EQ(Dashboard().currentFilter(), 2);
    EXPECT_TRUE(Dashboard().filterChips[2]->isOn());
    EXPECT_FALSE(Dashboard().filterChips[4]->isOn());
}

// A category's header shows its title once every tile of the category is at its top level,
// while the dashboard is open: the title's award redraws the headers.
TEST_F(DashboardSceneTest, ACategoryHeaderShowsItsTitleOnceEarned) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    std::vector<CategoryTile*> food;
    for (Tile* tile : GameBoards::Get().mainBoard()->BoardTileList()) {
        auto* c = dynamic_cast<CategoryTile*>(tile);
        if (c != nullptr && c->tileCategory == CategoryTile::Category::FOOD) {
            food.push_back(c);
        }
    }
    ASSERT_FALSE(food.empty());
    for (const auto& header : Dashboard().dashTitles) {
        ASSERT_TRUE(header);
        EXPECT_FALSE(header->titleShown());
    }
    for (CategoryTile* c : food) {
        Record()->inventory().SetTileOwned(c->tileId, c->maxTileLevel);
    }
    GameBoards::Get().mainBoard()->LoadPlayerInventoryToTiles();
    food.back()->onTileLevelChanged.Raise();
    for (const auto& header : Dashboard().dashTitles) {
        const bool isFood = header->category == CategoryTile::Category::FOOD;
        EXPECT_EQ(header->titleShown(), isFood) << static_cast<int>(header->category);
        EXPECT_EQ(header->icon->activeSelf(), isFood);
        EXPECT_EQ(header->defaultText->activeSelf(), !isFood);
        // The badge is the header's own title's, in the titles atlas.
        const auto* badge = header->icon->GetComponent<engine::ui::Image>();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->sprite.atlas, "Titles");
        EXPECT_EQ(badge->sprite.name,
                  AchievementTracker::DefaultSpriteNameOf(
                      AchievementCheck::CategoryToAchievementTitle(header->category)));
        if (isFood) {
            EXPECT_EQ(header->titleText->text(), "Top Foodie");
        }
    }
}

// A zone page's reward entry is locked until every tile of the zone is acquired; once the zone
// is complete it unlocks, empty until the server's reward arrives, and then shows that reward.
TEST_F(DashboardSceneTest, AZonePageUnlocksItsRewardWhenTheZoneIsComplete) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    Dashboard().ShowTab(1);
    engine.Advance(clock, 1.0);
    ZoneExpDashUIController& zone = *Dashboard().ZonePage(1);
    ASSERT_EQ(zone.boardSlug, "flavour");
    RewardItem& reward = *zone.zoneRewardUI.Get();
    EXPECT_EQ(zone.zoneheader->text(), "Acquire all tiles in this zone to unlock your reward!");
    EXPECT_FALSE(reward.isRewardUnlocked);
    EXPECT_EQ(reward.rewardTagLabel->text(), "Flavour District");

    QuorvaleBoard& flavour = *GameBoards::Get().GetBoardBySlug("flavour");
    for (Tile* tile : flavour.BoardTileList()) {
        if (auto* z = dynamic_cast<ZoneCategoryTile*>(tile)) {
            Record()->inventory().SetTileOwned(z->tileId, z->maxTileLevel);
        }
    }
    flavour.LoadPlayerInventoryToTiles();
    EXPECT_TRUE(zone.isCompleted);
    EXPECT_EQ(zone.zoneheader->text(), "Flavour District Completed!");
    EXPECT_TRUE(reward.isRewardUnlocked);
    EXPECT_TRUE(reward.rwdNameDisplay->text().empty());
    // Tapped before the reward has come, the entry opens nothing.
    reward.button->Press();
    engine.Advance(clock, 1.0);
    EXPECT_EQ(Nav().GetTopStackViewName(), NavigationManager::DASHBOARD_VIEW);

    const std::size_t before = Record()->inventory().rewardsOwned().size();
    flavour.OnZoneRewardSuccess(
        R"({"rewardKey":"QrvFlavourZonePrize","rewardName":"Free Kaya Toast","mechanic":"UNIQUE"})");
    engine.Advance(clock, 1.0);
    ASSERT_EQ(Record()->inventory().rewardsOwned().size(), before + 1);
    const Reward& won = Record()->inventory().rewardsOwned().back();
    EXPECT_EQ(won.tileCode, "ZaruzUdir");
    EXPECT_EQ(won.source, "ZONE");
    EXPECT_EQ(won.rwdTag, "Flavour District");
    EXPECT_EQ(reward.rwdNameDisplay->text(), "Free Kaya Toast");
    EXPECT_TRUE(reward.isRewardUnlocked);
    // Loaded again (as after a restart), the page finds the reward among the player's.
    zone.zoneRewardUI->SetDefaultLook("");
    GameManager::onPlayerDataLoaded.Raise();
    EXPECT_EQ(reward.rwdNameDisplay->text(), "Free Kaya Toast");
    EXPECT_EQ(reward.rewardTagLabel->text(), "Flavour District");
}

// The dashboard's tabs switch its pages, and its entries slide in as a page shows.
TEST_F(DashboardSceneTest, TabsSwitchPagesAndTheEntriesSlideIn) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    TabGroup& tabs = *Dashboard().tabs.Get();
    for (int tab = 0; tab < 5; ++tab) {
        tabs.toggles[static_cast<std::size_t>(tab)]->SetIsOn(true);
        engine.Advance(clock, 0.5);
        for (int other = 0; other < 5; ++other) {
            EXPECT_EQ(tabs.GetViewFromTabNo(other)->visible(), other == tab)
                << "tab " << tab << " page " << other;
        }
    }
    tabs.SwitchToTab(2);
    engine.StepFrames(clock, 1);
    const DashboardViewController::Entries& entries = Dashboard().zone_dashTiles[1];
    ASSERT_GE(entries.size(), 3u);
    // Early on, the first entry is on its way and the third has not started.
    EXPECT_LT(entries[0]->fade->alpha, 1.0f);
    EXPECT_LT(entries[2]->fade->alpha, entries[0]->fade->alpha + 1e-6f);
    engine.Advance(clock, 1.0);
    for (const auto& e : entries) {
        EXPECT_FLOAT_EQ(e->fade->alpha, 1.0f);
    }
}

// "Change Token" reopens the token choice on the navigation stack with its way back; the
// token chosen there becomes the player's.
TEST_F(DashboardSceneTest, ChangeTokenReopensTheTokenChoiceAndTheChoiceSticks) {
    ASSERT_NE(Record(), nullptr);
    OpenDashboard();
    Dashboard().btn_ChangeToken->Press();
    engine.Advance(clock, 1.0);
    ASSERT_EQ(Nav().GetTopStackViewName(), FirstTokenScreenHandler::VIEW_NAME);
    FirstTokenScreenHandler& tokens = *front.tokens.Get();
    EXPECT_TRUE(tokens.backButton->activeSelf());
    const std::string before = Record()->activeTok;
    const std::string wanted = before == "dog" ? "ship" : "dog";
    TokenSelectUIItem* pick = nullptr;
    for (const auto& e : tokens.entries()) {
        if (e && e->tknSlug == wanted) {
            pick = e.Get();
        }
    }
    ASSERT_NE(pick, nullptr);
    pick->button->Press();
    engine.Advance(clock, 1.0);
    engine::views::Popup* confirm = VisiblePopup(FirstTokenScreenHandler::CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    confirm->buttons.at(0)->Press();
    engine.Advance(clock, 1.0);
    EXPECT_EQ(Record()->activeTok, wanted);
    EXPECT_EQ(Nav().GetTopStackViewName(), NavigationManager::DASHBOARD_VIEW);
}
