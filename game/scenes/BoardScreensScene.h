#pragma once
// The board scene "MainGameBoard" as far as its screens go: the data core (backend interface
// with the shipped economy, the game manager with the built-in content and the player's
// record from the preference store, or a new game's), the navigation, the HUD, the tutorial
// and the popups, wired together. The board itself (tiles, token, dice, the state machine)
// is added by the board's scene builder; until then `ScreenStates` below carries the state
// changes the screens ask for and applies their effects on the screens.
//
// The settings must outlive the registration; the scene owns everything it builds.

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class PreferenceStore;
}
namespace engine::views {
class PopupManager;
}
namespace BackendComms {
class CloudSave;
}

namespace scenes {

inline constexpr const char* BOARD_SCENE_NAME = "MainGameBoard";

struct BoardSceneSettings {
    std::filesystem::path assetFolder;
    // Not owned; must outlive the scene.
    engine::PreferenceStore* prefs = nullptr;
    BackendComms::CloudSave* cloudSave = nullptr;
};

void BuildBoardScreensScene(engine::Scene& scene, engine::views::PopupManager& popups,
                            const BoardSceneSettings& settings);
void RegisterBoardScreensScene(engine::SceneRegistry& scenes, engine::views::PopupManager& popups,
                               const BoardSceneSettings& settings);

}  // namespace scenes
