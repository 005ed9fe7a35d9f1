#pragma once
// Builds the player's rewards list (the view "Rewards" of "Navigation UI Views"), the store's
// catalogue on the "Store" page, the item details view "Store/Item Details" and their popups
// ("Confirm Buy", "Order Refused", "Code Copied") and the swipe popup the level-3 screen's use
// panels share, and wires them to the navigation, the platform and the level-3 screen.
// The objects belong to the scene.

#include <functional>

#include "game/scenes/BoardUiBuilder.h"

namespace engine {
class Clipboard;
class UrlOpener;
}  // namespace engine
class FirstTokenScreenHandler;
class GameReports;
class MyRewardsViewController;
class RewardUseUIController;
class StoreMainViewController;
class StoreItemDetailsView;
class TileScreens;
struct Reward;

namespace scenes {

struct RewardsStoreScreens {
    MyRewardsViewController* rewards = nullptr;
    StoreMainViewController* store = nullptr;
    StoreItemDetailsView* details = nullptr;
    // The level-3 screen's code panel (null without that screen); its other use panels share
    // the swipe popup built here.
    RewardUseUIController* use = nullptr;
};

// What the use panel reaches outside the game (each may be null).
struct RewardUseServices {
    GameReports* reports = nullptr;
    engine::Clipboard* clipboard = nullptr;
    engine::UrlOpener* urlOpener = nullptr;
    // Asks to buy a premium token from the store (its popups and the purchase).
    FirstTokenScreenHandler* tokens = nullptr;
};

// `openReward` opens a reward on the level-3 screen.
RewardsStoreScreens BuildRewardsStore(BoardUi& ui, engine::views::PopupManager& popups,
                                      TileScreens& screens,
                                      std::function<void(const Reward&)> openReward,
                                      const RewardUseServices& services = {});

}  // namespace scenes
