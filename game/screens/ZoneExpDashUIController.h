#pragma once
// A zone's page on the dashboard (one per partner board): its tiles' entries, a header saying
// whether the zone is complete, and the zone's reward entry, locked until every tile of the
// zone is acquired. The zone reward arrives from the server when the zone completes
// (AcceptAndLoadReward); after a restart it is found again among the player's rewards by the
// zone's reward tile code.
//
// Sits on the zone page's object; the entries, the header and the reward entry are the page's
// (not owned). It listens to player-data loads from its first StartLoadingData. Main thread.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/player/Reward.h"

namespace engine::ui {
class Text;
}
class QuorvaleBoard;
class RewardItem;
class UIDashboardTile;

class ZoneExpDashUIController : public engine::Component {
public:
    std::string boardSlug;
    engine::Handle<engine::ui::Text> zoneheader;
    engine::Handle<RewardItem> zoneRewardUI;
    std::vector<engine::Handle<UIDashboardTile>> dashTiles;
    bool isCompleted = false;

    void SetDashTiles(std::vector<engine::Handle<UIDashboardTile>> tiles);
    void StartLoadingData();
    void UsePlayerData();
    void UpdateDashAppearance();
    // The zone's completion reward: tagged with the zone (its reward tile code, source "ZONE",
    // the zone's name), added to the player's inventory and shown, unlocked, on the page.
    void AcceptAndLoadReward(Reward r);

    // The zone's name and its reward tile code by board slug; "" for a slug that is no zone.
    static std::string GetZoneNameFromSlug(std::string_view slug);
    static std::string GetZoneTileCodeFromSlug(std::string_view slug);

protected:
    void OnDestroy() override;

private:
    QuorvaleBoard* Board() const;
    // Asks the board; a board whose tiles are not built is not complete.
    bool UpdateCompletion();

    engine::ScopedSubscription<> playerDataToken_;
};
