#pragma once
// Builds the dashboard onto its page (the view "Dashboard" of "Navigation UI Views", made
// empty by BuildBoardUi): the header with the player's name, the wallet row with "My Rewards"
// and "Change Token", five tabs (the main board and the four zones), the main page's filter
// chips and category sections, the zone pages with their header and reward entry, and the
// entry template. Called after the rewards list and the tile screens are built, as the entries
// and the zone rewards open them. The objects belong to the scene.

#include <functional>

#include "game/player/Reward.h"
#include "game/scenes/BoardUiBuilder.h"

namespace engine::views {
class PopupManager;
}
class RewardItem;
class TileScreens;

namespace scenes {

struct DashboardWiring {
    // What the entries open (the tile journey and goods views, the token choice).
    TileScreens* screens = nullptr;
    // The rewards list's entry template, for the zone pages' reward entries.
    std::function<RewardItem&(engine::GameObject& area)> makeRewardEntry;
    // Opens a reward on the level-3 screen.
    std::function<void(const Reward&)> openReward;
};

// Sets `ui.dashboard`.
void BuildDashboard(BoardUi& ui, engine::views::PopupManager& popups,
                    const DashboardWiring& wiring);

}  // namespace scenes
