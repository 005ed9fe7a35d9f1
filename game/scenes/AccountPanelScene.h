#pragma once
// "AccountPanel": the account panel (landing/PlayFabLogin) as a scene of its own, reached
// from the landing page's "Play as guest". Its panels lie over each other in one canvas,
// `Account Panel UI` (category "AccountPanel"); the friends line sits at the bottom. Its
// "Play" loads "MainGameBoard" for whoever the panel signed in.
//
// The settings and the services they name must outlive the scene.

#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Clipboard;
class PreferenceStore;
}  // namespace engine
namespace BackendComms {
class BackendClient;
}

namespace scenes {

inline constexpr const char* ACCOUNT_PANEL_SCENE_NAME = "AccountPanel";

struct AccountPanelSettings {
    // Not owned; must outlive the scene.
    BackendComms::BackendClient* client = nullptr;
    engine::PreferenceStore* prefs = nullptr;
    engine::Clipboard* clipboard = nullptr;
    std::string deviceId;
};

void BuildAccountPanelScene(engine::Scene& scene, const AccountPanelSettings& settings);
void RegisterAccountPanelScene(engine::SceneRegistry& scenes, const AccountPanelSettings& settings);

}  // namespace scenes
