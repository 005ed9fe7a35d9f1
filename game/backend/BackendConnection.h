#pragma once
// Makes the game's backend client from the `--backend` setting and owns what it needs:
//   "embedded" (the default)        the in-process backend on `backend.sqlite` in the data
//                                   folder, seeded from the assets folder's title data
//   "http://HOST:PORT", "https://…" a `quorvale-server` (or any service speaking its API)
// It also names the address the connectivity watch probes (see ConnectivityProbeUrl).
//
// Owns the client and, for the embedded backend, the service behind it; the client goes first
// when the connection is destroyed, so no request is left calling a service that is gone.

#include <filesystem>
#include <memory>

#include <string>
#include "game/backend/MediaFetcher.h"

#include "game/backend/BackendClient.h"
#include "server/Settings.h"

namespace engine {
class Dispatcher;
}

namespace server {
class MediaLibrary;
}

namespace BackendComms {

class EmbeddedBackend;

struct BackendSettings {
    static constexpr const char* EMBEDDED = "embedded";

    // "embedded", or the base address of a backend service.
    std::string backend = EMBEDDED;
    // The title the game signs in to; the backend service's own default.
    std::string titleId = server::Settings().titleId;
    // Where the embedded database lives, and where its title data seed comes from.
    std::filesystem::path dataFolder;
    std::filesystem::path assetsFolder;
    // The embedded service's settings (its title id is `titleId`).
    server::Settings embeddedService;
    // The connectivity probe's address; empty: ConnectivityProbeUrl's default.
    std::string probeUrl;
};

class BackendConnection {
public:
    // Throws std::invalid_argument for a `backend` value that is neither "embedded" nor an
    // http(s)://HOST[:PORT] address, and std::runtime_error when the embedded database cannot
    // be opened or seeded.
    BackendConnection(engine::Dispatcher& dispatcher, const BackendSettings& settings);
    ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    BackendClient& client() { return *client_; }
    // The in-process backend; null when the game talks HTTP.
    EmbeddedBackend* embedded() { return embedded_.get(); }
    // The pictures the backend serves by address (over HTTP, or the embedded backend's own).
    MediaFetcher& media() { return *media_; }
    // What the connectivity watch probes; empty when it has nothing to watch.
    const std::string& probeUrl() const { return probeUrl_; }

    // The connectivity watch's default address for a `backend` setting. A remote backend is
    // the game's one need of the network, so the watch asks whether that service answers: its
    // time operation, "<backend>/Client/GetTime". The embedded backend needs no network at
    // all; with it the watch has nothing to tell the player and is off ("").
    static std::string ConnectivityProbeUrl(const std::string& backend);

private:
    std::unique_ptr<EmbeddedBackend> embedded_;  // declared first: destroyed after the client
    std::unique_ptr<BackendClient> client_;
    std::unique_ptr<server::MediaLibrary> mediaLibrary_;  // the embedded backend's pictures
    std::unique_ptr<MediaFetcher> media_;
    std::string probeUrl_;
};

}  // namespace BackendComms
