#pragma once
// The "Dashboard" view's controller: keeps, per board, the entries of the board's tiles (name
// and level, each kept in step with its tile's level changes) and each zone page's reward once
// the zone's completion reward is accepted, and lists them in the page's text. Boards hand it
// their tiles after loading the player's (LoadDataIntoTiles); a completed zone's reward
// arrives through its page (ZonePage(tab).AcceptAndLoadReward).
//
// Sits on the dashboard page's object; `list` (the page's text, not owned) is filled by the
// scene builder. The tiles are the scene's: entries watch them through handles and stop
// listening when reloaded or destroyed. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/player/Reward.h"

namespace engine::ui {
class Text;
}
class Tile;
class DashboardViewController;

struct DashboardEntry {
    engine::Handle<Tile> tile;
    std::string name;
    std::int32_t level = 0;
    engine::ScopedSubscription<> levelToken;
};

// One partner board's page: its tiles' entries and the zone's reward.
class ZoneExpDashPage {
public:
    std::string boardSlug;
    std::vector<DashboardEntry> dashTiles;
    bool hasReward = false;
    Reward zoneReward;

    // The zone's completion reward: tagged with the zone (its reward tile code, source "ZONE",
    // the zone's name), added to the player's inventory and shown on the page.
    void AcceptAndLoadReward(Reward r);

    static const char* GetZoneNameFromSlug(const std::string& slug);

private:
    friend class DashboardViewController;
    DashboardViewController* owner_ = nullptr;
};

class DashboardViewController : public engine::Component {
public:
    static constexpr const char* ZONE_SLUGS[] = {"flavour", "heritage", "diviruz", "art"};

    engine::Handle<engine::ui::Text> list;
    // The signed-in player's name, refreshed whenever the account info arrives (from the
    // moment ListenForAccountInfo is called, even while the page is hidden).
    engine::Handle<engine::ui::Text> userName;
    std::vector<DashboardEntry> main_dashTiles;

    DashboardViewController();
    DashboardViewController(const DashboardViewController&) = delete;
    DashboardViewController& operator=(const DashboardViewController&) = delete;

    // "main": its category and goods tiles; a partner board: its zone tiles; any other slug:
    // nothing. The board's earlier entries are replaced.
    void LoadDataIntoTiles(const std::vector<Tile*>& tiles, const std::string& bSlug);
    // The zone page of dashboard tab 1-4; nullptr for any other number.
    ZoneExpDashPage* ZonePage(int tabNumber);
    // Rewrites the page's list from the kept entries.
    void Refresh();
    // The game manager's user name when set, else its display name, else nothing.
    void SetUsernameText();
    void ListenForAccountInfo();

protected:
    void OnDestroy() override;

private:
    void Bind(std::vector<DashboardEntry>& entries, const std::vector<Tile*>& tiles,
              bool zoneTiles);
    static void Release(std::vector<DashboardEntry>& entries);

    std::array<ZoneExpDashPage, 4> zones_;
    engine::ScopedSubscription<> accountInfo_;
};
