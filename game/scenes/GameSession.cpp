/*
 * Builds the services that outlive scene changes and sorts the app's settings into one bundle per
 * group of scenes. Bundles hold plain pointers, both to the caller's services and to objects this
 * session owns, so a bundle must not be used after the session is gone.
 */
#include "game/scenes/GameSession.h"

#include "game/board/CloudScriptTileBackend.h"
#include "game/core/AnalyticsManager.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"

namespace scenes {

GameSession::GameSession(const GameSessionSettings& settings)
    : reports_(std::make_unique<AnalyticsManager>()),
      screens_(std::make_unique<ScreensFrontEnd>()),
      tileScreens_(std::make_unique<TileJourneyScreens>()) {
    reports_->analytics = settings.analytics;
    reports_->client = settings.client;
    reports_->events = settings.events;
    // Without a client there is no tile backend, and the board's tileBackend below is then null.
    if (settings.client != nullptr) {
        tileBackend_ = std::make_unique<CloudScriptTileBackend>(*settings.client);
    }
    board_.assetFolder = settings.assetFolder;
    board_.prefs = settings.prefs;
    board_.front = screens_.get();
    board_.tileScreens = tileScreens_.get();
    board_.reports = reports_.get();
    board_.tileBackend = tileBackend_.get();
    board_.urlOpener = settings.urlOpener;
    board_.clipboard = settings.clipboard;
    board_.client = settings.client;
    board_.deviceId = settings.deviceId;
    board_.probeUrl = settings.probeUrl;
    board_.media = settings.media;
    board_.imageDecoder = settings.imageDecoder;
    board_.sprites = settings.sprites;
    landing_.client = settings.client;
    landing_.prefs = settings.prefs;
    landing_.reports = reports_.get();
    landing_.urlOpener = settings.urlOpener;
    landing_.social = settings.social;
    landing_.probeUrl = settings.probeUrl;
    accountPanel_.client = settings.client;
    accountPanel_.prefs = settings.prefs;
    accountPanel_.clipboard = settings.clipboard;
    accountPanel_.deviceId = settings.deviceId;
    framework_.assetFolder = settings.assetFolder;
    framework_.dataFolder = settings.dataFolder;
}

// Defined here because the header only forward-declares AnalyticsManager and
// CloudScriptTileBackend, and unique_ptr needs the complete types to delete them.
GameSession::~GameSession() = default;

}  // namespace scenes
