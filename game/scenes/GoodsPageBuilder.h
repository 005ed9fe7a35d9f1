#pragma once
// Builds the goods tile's page ("Good Tile Content") with its links and donation panel, and
// registers the donation prompt ("Please Donate", of the group "Tile Events"): a card that the
// player leaves with a tap anywhere or the back key once it has shown.

#include "game/scenes/BoardUiBuilder.h"

namespace engine {
class UrlOpener;
}
namespace engine::views {
class PopupManager;
}
class GoodTileEventView;

namespace scenes {

inline constexpr const char* PLEASE_DONATE = "Please Donate";

GoodTileEventView& BuildGoodsPage(BoardUi& ui, engine::UrlOpener* opener);
void RegisterPleaseDonatePopup(engine::views::PopupManager& popups);

}  // namespace scenes
