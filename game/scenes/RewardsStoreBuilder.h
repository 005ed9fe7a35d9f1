#pragma once
// Builds the player's rewards list (the view "Rewards" of "Navigation UI Views"), the store's
// catalogue on the "Store" page, the item details view "Store/Item Details" and their popups
// ("Confirm Buy", "Order Refused"), and wires them to the navigation and the level-3 screen.
// The objects belong to the scene.

#include <functional>

#include "game/scenes/BoardUiBuilder.h"

class MyRewardsViewController;
class StoreMainViewController;
class StoreItemDetailsView;
class TileScreens;
struct Reward;

namespace scenes {

struct RewardsStoreScreens {
    MyRewardsViewController* rewards = nullptr;
    StoreMainViewController* store = nullptr;
    StoreItemDetailsView* details = nullptr;
};

// `openReward` opens a reward on the level-3 screen.
RewardsStoreScreens BuildRewardsStore(BoardUi& ui, engine::views::PopupManager& popups,
                                      TileScreens& screens,
                                      std::function<void(const Reward&)> openReward);

}  // namespace scenes
