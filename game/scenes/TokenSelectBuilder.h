#pragma once
// Builds the token selection view ("Token Select" in the group "Navigation UI Views") into
// the board UI: a header with its back button, the free tokens and the premium tokens in
// grids, one entry per token named by its slug. The objects belong to the scene.

#include "game/scenes/BoardUiBuilder.h"

class FirstTokenScreenHandler;
class MainBoardUIController;

namespace scenes {

FirstTokenScreenHandler& BuildTokenSelect(BoardUi& ui, engine::views::PopupManager& popups,
                                          MainBoardUIController* hud);

}  // namespace scenes
