#pragma once
// The "Dashboard" view's controller: the player's name and wallet, and on five tabs one page
// for the main board and one per zone (partner board). The main page lists the category tiles
// under their four category headers (each with its achievement title once earned) and the
// goods tiles under theirs, and can be filtered to one section; each zone page lists the
// zone's tiles and its reward. Every entry (UIDashboardTile) stays bound to its tile and opens
// the tile's journey or goods page on a tap.
//
// Boards hand it their tiles after loading the player's (LoadDataIntoTiles); boards the player
// has not visited yet are built when the record loads (or at the latest when the dashboard
// shows), so every page is full. The
// scene builder wires the fields below and calls Wire once; the pages, entries and tabs are
// the scene's objects. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
class ScrollArea;
class Text;
class Toggle;
}  // namespace engine::ui
namespace engine::views {
class View;
}
class MainDashTitleHeader;
class TabGroup;
class Tile;
class TileScreens;
class UIDashboardTile;
class ZoneExpDashUIController;

class DashboardViewController : public engine::Component {
public:
    using Entries = std::vector<engine::Handle<UIDashboardTile>>;

    // The main page's sections, in the order FilterMainDashboard numbers them (after 0, all).
    enum class Section : std::uint8_t { FOOD, FACES, SPACES, GOODS, SHOPS };
    static constexpr std::size_t SECTION_COUNT = 5;
    static constexpr int MAIN_TAB = 0;

    engine::Handle<engine::ui::Text> nameField, moneyField;
    engine::Handle<engine::ui::Button> btn_MyRewards, btn_ChangeToken;
    // Each section's header and entry area, by Section.
    std::array<engine::Handle<engine::GameObject>, SECTION_COUNT> headers, layoutGrps;
    // The zone pages' entry areas and controllers, tab 1-4 at index 0-3.
    std::array<engine::Handle<engine::GameObject>, 4> zoneLayoutGrps;
    std::array<engine::Handle<ZoneExpDashUIController>, 4> zoneCtrllers;
    // The four category headers: food, faces, spaces, goods.
    std::array<engine::Handle<MainDashTitleHeader>, 4> dashTitles;
    engine::Handle<TabGroup> tabs;
    // The filter's chips, by filter number 0-5.
    std::vector<engine::Handle<engine::ui::Toggle>> filterChips;
    // Each page's scroll area, by tab.
    std::array<engine::Handle<engine::ui::ScrollArea>, 5> scrollAreas;
    // The entry template: a new entry in `area`.
    std::function<UIDashboardTile&(engine::GameObject& area)> p_ExpDashTile;
    // The rewards list and the token choice, and what the entries open.
    std::function<void()> openMyRewards;
    TileScreens* screens = nullptr;

    Entries main_dashTiles;
    std::array<Entries, 4> zone_dashTiles;

    // Subscribes to the view's show and hide, the tabs, the buttons and the data events. Once.
    void Wire();

    // New entries for the board's category and goods tiles in their sections' areas.
    void PopulateTiles(const std::vector<Tile*>& tiles);
    // "main": the category and goods tiles; a zone's slug: its zone tiles on its page; any
    // other slug: nothing. Entries are made as needed and bound to the tiles anew.
    void LoadDataIntoTiles(const std::vector<Tile*>& tiles, const std::string& bSlug);
    // The zone page of dashboard tab 1-4; nullptr for any other number.
    ZoneExpDashUIController* ZonePage(int tabNumber);
    void UpdateMainDashTitles();
    // 0 every section; 1 food, 2 faces, 3 spaces, 4 goods, 5 the goods partners' tiles only;
    // any other value changes nothing.
    void FilterMainDashboard(int filter);
    int currentFilter() const { return filter_; }
    // Reopens the token choice, on the navigation stack with its back button.
    void OpenTokenChangeUI();
    // The game manager's user name when set, else its display name, else nothing.
    void SetUsernameText();
    void UsePlayerData();
    void UpdateMoneyView(std::int32_t newVal);
    // Switches to tab 0 (main) - 4 (art).
    void ShowTab(int tab);
    // Lets the entries of the page shown slide in, one after another.
    void AnimateCurrentPage();
    // Fully shown (its show animation over, no hide begun): the opaque page hides the board,
    // which need not be drawn.
    bool coversScreen() const { return covering_; }
    // Builds every board not built yet, so each page lists its tiles.
    static void EnsureBoardsBuilt();

protected:
    void OnDestroy() override;

private:
    Entries& EntriesOfTab(int tab);
    UIDashboardTile& EntryAt(engine::GameObject& area, std::size_t index);

    int filter_ = 0;
    bool wired_ = false;
    bool covering_ = false;
    std::vector<engine::ScopedSubscription<>> tokens_;
    engine::ScopedSubscription<std::int32_t> moneyToken_;
    engine::ScopedSubscription<int> tabToken_;
    std::vector<engine::ScopedSubscription<bool>> chipTokens_;
};
