#pragma once
// Builds the tile screens into the board UI and serves them to the board's rules: the tile
// journey ("Tile Journey") with its ladder and journey line, the content views ("L1 Content",
// "Type-A L2 Content", "Type-B L2 Content", "Type-C L2 Content", "L3 Content", "Good Tile
// Content", also known to the goods tile as "Goods Tile"), the donation prompt ("Please
// Donate"), the chance screens ("Chance/Info"
// with its spin button, "Chance/Wheel"), the quiz popups ("Quiz_Size2", "_Size3", "_Size4"),
// the payment popups ("Pay Acquisition Fee", "Pay Upgrade Fee") and the tile popups the rules
// queue. The objects belong to the scene; this object only points at them and must be kept
// while the scene lives.

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "game/player/Reward.h"
#include "game/scenes/BoardUiBuilder.h"

class CategoryTile;
class ChanceUIController;
class GoodTile;
class GoodTileEventView;
class TileContentView;
class UpgradeTileEventView;
namespace engine {
class UrlOpener;
}
namespace engine::views {
class PopupManager;
class View;
}  // namespace engine::views

class TileJourneyScreens {
public:
    void Build(scenes::BoardUi& ui, engine::views::PopupManager& popups);

    bool Handles(const std::string& group, const std::string& name) const;
    // A view the rules know by another name than its own, or nullptr.
    engine::views::View* ViewFor(const std::string& name) const;
    void ShowView(const std::string& name);
    void InitFromTileInfo(CategoryTile& tile);
    void ShowTileL1Content();
    bool HasQuiz(int level) const;
    void ShowL3AsGenericReward(const Reward& reward);
    void InitGoodsContent(GoodTile& tile);
    void SpinChanceWheel(double seconds, const std::string& prize, std::function<void()> onStopped);

    engine::Handle<UpgradeTileEventView> journey;
    engine::Handle<GoodTileEventView> goods;
    // Opens the partners' links; set before Build (may stay null: links then open nothing).
    engine::UrlOpener* urlOpener = nullptr;
    engine::views::PopupManager* popupManager = nullptr;
    engine::Handle<ChanceUIController> wheel;
};
