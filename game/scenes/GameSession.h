#pragma once
// What outlives every scene change of one run of the game, built once by the app and handed to
// every scene through `RegisterGameScenes`:
//   - the signed-in session: the backend client, which keeps the session ticket and the player
//     id of the last sign-in (a scene that finds the client signed in plays on as that player
//     without signing in again);
//   - the preference store, the data folder, the analytics reports and the device id;
//   - the services the board's scene is wired to: its screens' front end, the tile journey's
//     screens and the tile rules' backend.
// The data core itself (the game manager and the backend interface) belongs to the board's
// scene, which the minigames never leave: they live as roots inside it.
//
// Nothing here is a scene object, so nothing here is destroyed by a load. The session does not
// own what its settings name; they must outlive it.

#include <filesystem>
#include <memory>
#include <string>

#include "game/scenes/AccountPanelScene.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/FrameworkDemoScene.h"
#include "game/scenes/LandingScenes.h"

namespace engine {
class Analytics;
}
namespace engine::driver {
class EventLog;
}
class AnalyticsManager;
class CloudScriptTileBackend;

namespace scenes {

struct GameSessionSettings {
    std::filesystem::path assetFolder;
    // The player's data folder (preferences, saves, the framework's settings file).
    std::filesystem::path dataFolder;
    // Not owned; all must outlive the session.
    BackendComms::BackendClient* client = nullptr;
    engine::PreferenceStore* prefs = nullptr;
    engine::Analytics* analytics = nullptr;
    engine::driver::EventLog* events = nullptr;
    engine::UrlOpener* urlOpener = nullptr;
    engine::Clipboard* clipboard = nullptr;
    // Null: no social network.
    engine::SocialNetworkClient* social = nullptr;
    std::string deviceId;
    // What the connectivity watch probes; "" (the embedded backend): nothing to watch.
    std::string probeUrl;
    // The pictures the backend serves, and the decoder that reads them (both may be null).
    BackendComms::MediaFetcher* media = nullptr;
    const engine::ImageDecoder* imageDecoder = nullptr;
    engine::SpriteLibrary* sprites = nullptr;
};

class GameSession {
public:
    explicit GameSession(const GameSessionSettings& settings);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The board's scene's wiring; it names this session's services.
    const BoardSceneSettings& boardSettings() const { return board_; }
    // The landing page's services.
    const LandingSceneSettings& landingSettings() const { return landing_; }
    // The account panel's services.
    const AccountPanelSettings& accountPanelSettings() const { return accountPanel_; }
    // The framework demo's folders.
    const FrameworkDemoSettings& frameworkSettings() const { return framework_; }

private:
    std::unique_ptr<AnalyticsManager> reports_;
    std::unique_ptr<CloudScriptTileBackend> tileBackend_;
    std::unique_ptr<ScreensFrontEnd> screens_;
    std::unique_ptr<TileJourneyScreens> tileScreens_;
    BoardSceneSettings board_;
    LandingSceneSettings landing_;
    AccountPanelSettings accountPanel_;
    FrameworkDemoSettings framework_;
};

}  // namespace scenes
