#pragma once
// Builds the board scene's loading fader ("Loading Fader"): a cover over the whole screen,
// above every board view and below the popups, that takes every touch while the player's record
// and the economy are still on their way. It starts active; the start-up handler lifts it
// (ScreensFrontEnd::HideFader) once the game is ready for play. The object belongs to the
// board UI's canvas.

#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr int LOADING_FADER_SORTING_ORDER = 900;

engine::GameObject& BuildLoadingFader(engine::GameObject& canvas);

}  // namespace scenes
