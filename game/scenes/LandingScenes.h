#pragma once
// The way in: the splash scene "SplashScene" (a black background and our two logos, then the
// landing scene) and the landing scene "LandingScene" (the landing page's views and forms, its
// own backend interface for the update check, the "Update Game" popup and, with a networked
// backend, the connectivity watch). The landing page's signed-in view loads "MainGameBoard"
// for the player it signed in.
//
// The settings and the services they name must outlive the scenes.

#include <string>

#include "engine/core/Engine.h"

namespace engine {
class PreferenceStore;
class SocialNetworkClient;
class UrlOpener;
}  // namespace engine
namespace engine::views {
class PopupManager;
}
namespace BackendComms {
class BackendClient;
}
class GameReports;

namespace scenes {

struct LandingSceneSettings {
    // Not owned; must outlive the scenes.
    BackendComms::BackendClient* client = nullptr;
    engine::PreferenceStore* prefs = nullptr;
    GameReports* reports = nullptr;
    engine::UrlOpener* urlOpener = nullptr;
    // Null: no social network, and no social sign-in on the page.
    engine::SocialNetworkClient* social = nullptr;
    // The address the connectivity watch probes; "" (the embedded backend): no watch.
    std::string probeUrl;
};

void BuildSplashScene(engine::Scene& scene);
void BuildLandingScene(engine::Scene& scene, engine::views::PopupManager& popups,
                       const LandingSceneSettings& settings);
// Registers "SplashScene" then "LandingScene".
void RegisterLandingScenes(engine::SceneRegistry& scenes, engine::views::PopupManager& popups,
                           const LandingSceneSettings& settings);

}  // namespace scenes
