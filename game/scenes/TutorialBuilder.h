#pragma once
// Builds the tutorial view ("Tutorial" in the group "UIDump") into the board UI: three pages
// about the game, the page markers, the big button "Next" and "Close Tutorial". The objects
// belong to the scene.

#include "game/scenes/BoardUiBuilder.h"

class TutorialController;

namespace scenes {

TutorialController& BuildTutorial(BoardUi& ui);

}  // namespace scenes
