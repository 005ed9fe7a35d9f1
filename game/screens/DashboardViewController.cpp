/*
 * Fills and runs the dashboard: a main page with the main board's tiles sorted into sections, and
 * one page for each zone board. Wire connects everything once; from then on the view's show and
 * hide events, the tab group, the filter chips and the game's data events drive the rest.
 * LoadDataIntoTiles binds a board's tiles to entries, reusing those already in an area and hiding
 * the surplus. The lists of bound entries it leaves behind are what AnimateCurrentPage walks when
 * a page opens, the tab changes or a filter is chosen. Tab numbers of zones start at 1, so their
 * arrays are indexed with tab - 1.
 */
#include "game/screens/DashboardViewController.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/BoardInfo.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/screens/MainDashTitleHeader.h"
#include "game/screens/TabGroup.h"
#include "game/screens/UIDashboardTile.h"
#include "game/screens/ZoneExpDashUIController.h"
#include "game/tile_events/TileScreens.h"

namespace {

using Section = DashboardViewController::Section;

// Where a main board category tile is listed.
Section SectionOf(CategoryTile::Category category) {
    switch (category) {
        case CategoryTile::Category::FOOD:
            return Section::FOOD;
        case CategoryTile::Category::FACES:
            return Section::FACES;
        case CategoryTile::Category::SPACES:
            return Section::SPACES;
        case CategoryTile::Category::GOODS:
            return Section::GOODS;
    }
    // Reached only by a value outside the cases above, which is then listed under SPACES.
    return Section::SPACES;
}

std::size_t Index(Section section) {
    return static_cast<std::size_t>(section);
}

// The entries already in an area, in its order (hidden ones included).
std::vector<UIDashboardTile*> EntriesIn(engine::GameObject& area) {
    // Destroyed entries can still be among the children for a while, as after PopulateTiles.
    // Skipping them keeps a following load from binding tiles to entries about to vanish.
    std::vector<UIDashboardTile*> out;
    for (const auto& child : area.children()) {
        auto* entry = child->GetComponent<UIDashboardTile>();
        if (entry != nullptr && !child->pendingDestroy()) {
            out.push_back(entry);
        }
    }
    return out;
}

// Entries past `used` are left over from an earlier, longer load: hidden.
void HideFrom(engine::GameObject& area, std::size_t used) {
    // They are hidden and not destroyed, so EntryAt can take them up again when a later load needs
    // more.
    const std::vector<UIDashboardTile*> entries = EntriesIn(area);
    for (std::size_t i = used; i < entries.size(); ++i) {
        entries[i]->gameObject().SetActive(false);
    }
}

// The entries after this many appear together: the screen holds about that many.
constexpr std::size_t STAGGERED = 10;
constexpr double STAGGER_SECONDS = 0.04;

}  // namespace

// The guard makes repeated calls harmless; without it each event would be handled twice.
void DashboardViewController::Wire() {
    if (wired_) {
        return;
    }
    wired_ = true;
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        tokens_.push_back(view->onShowStart.SubscribeScoped([this] {
            EnsureBoardsBuilt();
            UpdateMainDashTitles();
            UsePlayerData();
            SetUsernameText();
            // A negative tab means none has been chosen yet. Only then is the main tab picked, so
            // reopening the dashboard returns to the tab last used.
            if (tabs && tabs->currentTab() < 0) {
                ShowTab(MAIN_TAB);
            }
            AnimateCurrentPage();
        }));
        // The lists scroll only while the page is fully shown, and come back at the top.
        auto setScrolling = [this](bool on) {
            // The subscriptions below hold this lambda by value, since the local one is gone when
            // Wire returns.
            for (const auto& area : scrollAreas) {
                if (engine::ui::ScrollArea* s = area.Get()) {
                    s->SetEnabled(on);
                }
            }
        };
        tokens_.push_back(view->onShowFinished.SubscribeScoped([this, setScrolling] {
            covering_ = true;
            setScrolling(true);
        }));
        tokens_.push_back(view->onHideStart.SubscribeScoped([this, setScrolling] {
            covering_ = false;
            setScrolling(false);
        }));
        // Waiting until the page is hidden keeps the jump to the top out of sight.
        tokens_.push_back(view->onHideFinished.SubscribeScoped([this] {
            for (const auto& area : scrollAreas) {
                if (engine::ui::ScrollArea* s = area.Get()) {
                    s->ScrollToTop();
                }
            }
        }));
    }
    if (TabGroup* group = tabs.Get()) {
        group->Wire();
        // Switching tabs replays the entrance of the entries on the page that comes up.
        tabToken_ = group->onTabShown.SubscribeScoped([this](int) { AnimateCurrentPage(); });
    }
    for (std::size_t i = 0; i < filterChips.size(); ++i) {
        if (engine::ui::Toggle* chip = filterChips[i].Get()) {
            // A chip's position is its filter number: chip 0 shows the whole page and chip i shows
            // section i - 1.
            const int filter = static_cast<int>(i);
            chipTokens_.push_back(chip->onValueChanged.SubscribeScoped([this, filter](bool on) {
                // When the choice moves from one chip to another, only the one switched on
                // matters; the other's change is ignored.
                if (on) {
                    FilterMainDashboard(filter);
                }
            }));
        }
    }
    if (engine::ui::Button* b = btn_MyRewards.Get()) {
        b->onClick.Subscribe([this] {
            // Looked up at the time of the click, so the handler may be assigned after Wire has
            // run.
            if (openMyRewards) {
                openMyRewards();
            }
        });
    }
    if (engine::ui::Button* b = btn_ChangeToken.Get()) {
        b->onClick.Subscribe([this] { OpenTokenChangeUI(); });
    }
    // The boards not visited yet are built with the record, behind the loading screen, rather
    // than in the frame the dashboard first opens.
    tokens_.push_back(GameManager::onPlayerDataLoaded.SubscribeScoped([this] {
        EnsureBoardsBuilt();
        UsePlayerData();
    }));
    // The account's names can arrive while the dashboard is already open, so the label is written
    // again then.
    tokens_.push_back(BackendComms::FrontBackInterface::onAccountInfoLoaded.SubscribeScoped(
        [this] { SetUsernameText(); }));
    moneyToken_ = GameManager::onMoneyChanged.SubscribeScoped(
        [this](std::int32_t money) { UpdateMoneyView(money); });
}

// Returns entry `index` of the area, making new ones until it exists: with three entries present,
// index 3 makes one and index 1 makes none. Callers must have checked that p_ExpDashTile is set.
UIDashboardTile& DashboardViewController::EntryAt(engine::GameObject& area, std::size_t index) {
    std::vector<UIDashboardTile*> entries = EntriesIn(area);
    while (entries.size() <= index) {
        UIDashboardTile& made = p_ExpDashTile(area);
        made.screens = screens;
        entries.push_back(&made);
    }
    UIDashboardTile& entry = *entries[index];
    // The entry may have been hidden by HideFrom after a shorter load.
    entry.gameObject().SetActive(true);
    return entry;
}

// Rebuilds the main page from nothing, whereas LoadDataIntoTiles reuses what is there. Tiles that
// are neither category nor shop tiles get no entry.
void DashboardViewController::PopulateTiles(const std::vector<Tile*>& tiles) {
    for (const auto& area : layoutGrps) {
        if (engine::GameObject* a = area.Get()) {
            for (UIDashboardTile* entry : EntriesIn(*a)) {
                entry->gameObject().Destroy();
            }
        }
    }
    // The old handles point at entries just destroyed, so the list is emptied even when there is
    // no factory to make new ones.
    main_dashTiles.clear();
    if (!p_ExpDashTile) {
        return;
    }
    for (Tile* tile : tiles) {
        engine::GameObject* area = nullptr;
        // Zone tiles are sorted out before the CategoryTile cast, so none can end up in a section
        // of the main page.
        if (dynamic_cast<ZoneCategoryTile*>(tile) != nullptr) {
            continue;
        }
        if (auto* category = dynamic_cast<CategoryTile*>(tile)) {
            area = layoutGrps[Index(SectionOf(category->tileCategory))].Get();
            if (area != nullptr) {
                UIDashboardTile& entry = p_ExpDashTile(*area);
                entry.screens = screens;
                entry.InitFromTile(*category);
                main_dashTiles.emplace_back(&entry);
            }
        } else if (auto* good = dynamic_cast<GoodTile*>(tile)) {
            area = layoutGrps[Index(Section::SHOPS)].Get();
            if (area != nullptr) {
                UIDashboardTile& entry = p_ExpDashTile(*area);
                entry.screens = screens;
                entry.InitFromTile(*good);
                main_dashTiles.emplace_back(&entry);
            }
        }
    }
}

// Binds the tiles of the board named by `bSlug` to entries of its page. An unknown slug or a
// missing factory leaves the dashboard as it was.
void DashboardViewController::LoadDataIntoTiles(const std::vector<Tile*>& tiles,
                                                const std::string& bSlug) {
    if (!p_ExpDashTile) {
        return;
    }
    const BoardInfo* board = FindBoard(bSlug);
    if (board == nullptr) {
        return;
    }
    if (board->isMain()) {
        // Counts the entries bound so far in each section, which is also the next free position
        // there. Tiles of FOOD, SHOPS and FOOD take positions 0, 0 and 1 of their own areas.
        std::array<std::size_t, SECTION_COUNT> used{};
        Entries bound;
        for (Tile* tile : tiles) {
            if (tile == nullptr || dynamic_cast<ZoneCategoryTile*>(tile) != nullptr) {
                continue;
            }
            auto* category = dynamic_cast<CategoryTile*>(tile);
            auto* good = dynamic_cast<GoodTile*>(tile);
            // Other tiles, such as those without a category or a shop, have no place on the
            // dashboard.
            if (category == nullptr && good == nullptr) {
                continue;
            }
            const Section section =
                category != nullptr ? SectionOf(category->tileCategory) : Section::SHOPS;
            engine::GameObject* area = layoutGrps[Index(section)].Get();
            if (area == nullptr) {
                continue;
            }
            UIDashboardTile& entry = EntryAt(*area, used[Index(section)]++);
            if (category != nullptr) {
                entry.InitFromTile(*category);
            } else {
                entry.InitFromTile(*good);
            }
            // This list is in board order across all sections, and the entrance animation follows
            // that order.
            bound.emplace_back(&entry);
        }
        // Runs over every section, including those that got no tile this time: a section with five
        // old entries and two bound ones hides positions 2 to 4.
        for (std::size_t s = 0; s < SECTION_COUNT; ++s) {
            if (engine::GameObject* area = layoutGrps[s].Get()) {
                HideFrom(*area, used[s]);
            }
        }
        main_dashTiles = std::move(bound);
        UpdateMainDashTitles();
        return;
    }
    const int tab = board->dashboardTab;
    ZoneExpDashUIController* zone = ZonePage(tab);
    engine::GameObject* area = zoneLayoutGrps[static_cast<std::size_t>(tab - 1)].Get();
    if (zone == nullptr || area == nullptr) {
        return;
    }
    Entries bound;
    for (Tile* tile : tiles) {
        if (auto* zoneTile = dynamic_cast<ZoneCategoryTile*>(tile)) {
            // The entries bound so far number exactly the next free position, so no separate
            // counter is needed.
            UIDashboardTile& entry = EntryAt(*area, bound.size());
            entry.InitFromTile(*zoneTile);
            bound.emplace_back(&entry);
        }
    }
    HideFrom(*area, bound.size());
    // One copy stays here for AnimateCurrentPage and the other goes to the zone's page, which must
    // have its entries before it starts loading their data.
    zone_dashTiles[static_cast<std::size_t>(tab - 1)] = bound;
    zone->SetDashTiles(std::move(bound));
    zone->StartLoadingData();
}

// Accepts tab numbers from 1 up; the main tab or a number past the last zone gives null.
ZoneExpDashUIController* DashboardViewController::ZonePage(int tabNumber) {
    if (tabNumber < 1 || tabNumber > static_cast<int>(zoneCtrllers.size())) {
        return nullptr;
    }
    return zoneCtrllers[static_cast<std::size_t>(tabNumber - 1)].Get();
}

void DashboardViewController::UpdateMainDashTitles() {
    for (const auto& header : dashTitles) {
        if (MainDashTitleHeader* h = header.Get()) {
            h->UpdateTitleHeader();
        }
    }
}

// Filter 0 shows every section and filter f only section f - 1, so 3 leaves the section at index
// 2. SECTION_COUNT itself is therefore a valid filter, and anything outside the range changes
// nothing.
void DashboardViewController::FilterMainDashboard(int filter) {
    if (filter < 0 || filter > static_cast<int>(SECTION_COUNT)) {
        return;
    }
    filter_ = filter;
    for (std::size_t s = 0; s < SECTION_COUNT; ++s) {
        const bool shown = filter == 0 || static_cast<std::size_t>(filter - 1) == s;
        if (engine::GameObject* header = headers[s].Get()) {
            header->SetActive(shown);
        }
        if (engine::GameObject* area = layoutGrps[s].Get()) {
            area->SetActive(shown);
        }
    }
    // The chips say which filter is on, whoever asked for it.
    if (static_cast<std::size_t>(filter) < filterChips.size()) {
        // A chip that is already on, as when its own tap led here, is left alone.
        if (engine::ui::Toggle* chip = filterChips[static_cast<std::size_t>(filter)].Get();
            chip != nullptr && !chip->isOn()) {
            chip->SetIsOn(true, false);
        }
    }
    if (engine::ui::ScrollArea* s = scrollAreas[MAIN_TAB].Get()) {
        s->ScrollToTop();
    }
    // Has to follow the loop above, because entries in inactive areas are skipped.
    AnimateCurrentPage();
}

void DashboardViewController::OpenTokenChangeUI() {
    if (screens != nullptr) {
        screens->OpenSelectTokenView(false);
    }
}

void DashboardViewController::SetUsernameText() {
    engine::ui::Text* label = nameField.Get();
    if (label == nullptr) {
        return;
    }
    const GameManager* gm = GameManager::instance.Get();
    std::string name;
    if (gm != nullptr) {
        // The user name wins and the display name is the fallback; without a GameManager the label
        // is cleared.
        name = !gm->username.empty() ? gm->username : gm->displayname;
    }
    label->SetText(name);
}

void DashboardViewController::UsePlayerData() {
    const GameManager* gm = GameManager::instance.Get();
    // Until a player record is loaded the balance on screen stays as it is.
    if (gm != nullptr && gm->currentPD) {
        UpdateMoneyView(gm->currentPD->inventory().moneyBalance());
    }
}

void DashboardViewController::UpdateMoneyView(std::int32_t newVal) {
    if (engine::ui::Text* money = moneyField.Get()) {
        money->SetText(std::string(GameManager::MONEY_NAME_SHORT) + " " + std::to_string(newVal));
    }
}

void DashboardViewController::ShowTab(int tab) {
    if (TabGroup* group = tabs.Get()) {
        group->SwitchToTab(tab);
    }
}

// Any number that isn't a zone's tab falls back to the main page's list.
DashboardViewController::Entries& DashboardViewController::EntriesOfTab(int tab) {
    if (tab >= 1 && tab <= static_cast<int>(zone_dashTiles.size())) {
        return zone_dashTiles[static_cast<std::size_t>(tab - 1)];
    }
    return main_dashTiles;
}

// Starts the entrance of the visible entries one after another. The first starts at once, the
// fourth waits 3 * 0.04 = 0.12 seconds, and from the eleventh on the wait stays at 0.4.
void DashboardViewController::AnimateCurrentPage() {
    // The current tab is negative before the first choice, so it is raised to 0.
    const int tab = tabs ? std::max(tabs->currentTab(), 0) : MAIN_TAB;
    std::size_t shown = 0;
    for (const auto& handle : EntriesOfTab(tab)) {
        UIDashboardTile* entry = handle.Get();
        // Hidden entries aren't counted either, so leftovers from a longer load cause no gap in
        // the rhythm.
        if (entry == nullptr || !entry->gameObject().activeInHierarchy()) {
            continue;
        }
        entry->Appear(STAGGER_SECONDS * static_cast<double>(std::min(shown, STAGGERED)));
        ++shown;
    }
}

// Does nothing until the boards, the game manager and a player record all exist. That is why it is
// called both when the record loads and each time the page opens.
void DashboardViewController::EnsureBoardsBuilt() {
    GameBoards* boards = GameBoards::instance.Get();
    const GameManager* gm = GameManager::instance.Get();
    if (boards == nullptr || gm == nullptr || !gm->currentPD) {
        return;
    }
    for (const BoardInfo& info : BOARDS) {
        if (QuorvaleBoard* board = boards->GetBoardBySlug(info.slug)) {
            board->EnsureBuilt();
        }
    }
}

// The handlers capture `this`, and some of the events are static members that outlive this
// component, so the subscriptions must end with it.
void DashboardViewController::OnDestroy() {
    tokens_.clear();
    chipTokens_.clear();
    moneyToken_.Reset();
    tabToken_.Reset();
}
