#pragma once
// Builds the token selection view ("Token Select" in the group "Navigation UI Views") into
// the board UI: a header with its back button and the "?" that opens "About Tokens", the free
// tokens and the premium tokens in grids scaled to the screen's width, one entry per token
// named by its slug. The objects belong to the scene.

#include "game/scenes/BoardUiBuilder.h"

class FirstTokenScreenHandler;
class MainBoardUIController;

namespace scenes {

inline constexpr const char* ABOUT_TOKENS_POPUP = "About Tokens";

FirstTokenScreenHandler& BuildTokenSelect(BoardUi& ui, engine::views::PopupManager& popups,
                                          MainBoardUIController* hud);

}  // namespace scenes
