#pragma once
// Makes the game's backend client from the `--backend` setting and owns what it needs:
//   "embedded" (the default)        the in-process backend on `backend.sqlite` in the data
//                                   folder, seeded from the assets folder's title data
//   "http://HOST:PORT", "https://…" a `quorvale-server` (or any service speaking its API)
// It also names the address the connectivity watch probes (see ConnectivityProbeUrl), and makes
// the social network's client from the `--social` setting:
//   "" (the default)                the embedded identity provider with the embedded backend
//                                   (its users in `social.sqlite` in the data folder, trusted
//                                   by the embedded backend); none with a remote backend
//   "embedded"                      the same, said out loud
//   "http://HOST:PORT"              a `quorvale-social` (the backend must trust it:
//                                   `quorvale-server admin trust-social-provider`)
//
// Owns the clients and, when embedded, the services behind them; the clients go first when the
// connection is destroyed, so no request is left calling a service that is gone.

#include <filesystem>
#include <memory>

#include <string>
#include "game/backend/MediaFetcher.h"

#include "game/backend/BackendClient.h"
#include "server/Settings.h"

namespace engine {
class Dispatcher;
class SocialNetworkClient;
class SocialTransport;
}  // namespace engine
namespace server::social {
class IdentityProvider;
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
    // The social network (see above), and the game's application id there.
    std::string social;
    std::string socialAppId = "quorvale-game";
};

class BackendConnection {
public:
    // Throws std::invalid_argument for a `backend` or `social` value that is neither
    // "embedded" nor an http(s)://HOST[:PORT] address (or an embedded social network with a
    // remote backend, which could not trust it), and std::runtime_error when an embedded
    // database cannot be opened or seeded.
    BackendConnection(engine::Dispatcher& dispatcher, const BackendSettings& settings);
    ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    BackendClient& client() { return *client_; }
    engine::SocialNetworkClient& social() { return *social_; }
    // The embedded identity provider; null when the social network is remote or absent.
    server::social::IdentityProvider* socialProvider() { return socialProvider_.get(); }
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
    std::unique_ptr<engine::SocialTransport> MakeSocialTransport(engine::Dispatcher& dispatcher,
                                                                 const BackendSettings& settings);

    std::unique_ptr<EmbeddedBackend> embedded_;  // declared first: destroyed after the client
    std::unique_ptr<server::social::IdentityProvider> socialProvider_;
    std::unique_ptr<BackendClient> client_;
    std::unique_ptr<server::MediaLibrary> mediaLibrary_;  // the embedded backend's pictures
    std::unique_ptr<MediaFetcher> media_;
    std::unique_ptr<engine::SocialNetworkClient> social_;
    std::string probeUrl_;
};

}  // namespace BackendComms
