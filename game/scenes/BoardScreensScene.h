#pragma once
// The board scene "MainGameBoard" with everything a player sees: the data core (the backend
// interface signed in with the device id, or without a backend the shipped economy; the game
// manager with the built-in content and the player's record), the board's objects and rules (tiles,
// token, dice, the state machine, the start-up handler, the tile events controller), the main
// camera and the board drawn through it, and the screens (navigation, HUD, tutorial, token choice,
// tile journey and content, chance wheel, popups), tied together by a ScreensFrontEnd; the
// achievement tracker checks the titles after every main board category tile's level change
// and tries the weekly grand prize when a partner board completes.
//
// The settings and the services they name must outlive the scene; the scene owns everything
// it builds.

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class ImageDecoder;
class SpriteLibrary;
class PreferenceStore;
class Clipboard;
class UrlOpener;
}  // namespace engine
namespace engine::views {
class PopupManager;
}
namespace BackendComms {
class BackendClient;
class MediaFetcher;
class CloudSave;
}  // namespace BackendComms
class GameReports;
class ScreensFrontEnd;
class TileBackend;
class TileJourneyScreens;

namespace scenes {

inline constexpr const char* BOARD_SCENE_NAME = "MainGameBoard";

struct BoardSceneSettings {
    std::filesystem::path assetFolder;
    // Not owned; must outlive the scene.
    engine::PreferenceStore* prefs = nullptr;
    BackendComms::CloudSave* cloudSave = nullptr;
    ScreensFrontEnd* front = nullptr;
    TileJourneyScreens* tileScreens = nullptr;
    GameReports* reports = nullptr;
    TileBackend* tileBackend = nullptr;
    // Opens the web addresses the screens' buttons name (the weekly grand prize's site).
    engine::UrlOpener* urlOpener = nullptr;
    // Where a reward's code is copied for the player to paste.
    engine::Clipboard* clipboard = nullptr;
    // The backend. With a client the scene signs in with `deviceId` before it loads and the
    // backend interface loads and saves the game (its cloud copy replaces `cloudSave`);
    // without one (tests) the scene loads the shipped economy and the local record itself.
    BackendComms::BackendClient* client = nullptr;
    std::string deviceId;
    // What the connectivity watch probes; "" (the embedded backend, tests): no watch.
    std::string probeUrl;
    // The announcements' pictures: where they come from and what reads them. Without either
    // the posts keep their own pictures.
    BackendComms::MediaFetcher* media = nullptr;
    const engine::ImageDecoder* imageDecoder = nullptr;
    // The sprites the screens draw, for the sizes of their pictures (may be null).
    engine::SpriteLibrary* sprites = nullptr;
};

void BuildBoardScreensScene(engine::Scene& scene, engine::views::PopupManager& popups,
                            const BoardSceneSettings& settings);
void RegisterBoardScreensScene(engine::SceneRegistry& scenes, engine::views::PopupManager& popups,
                               const BoardSceneSettings& settings);

}  // namespace scenes
