/*
 * Turns the backend and social settings into working clients, either in-process or over HTTP. The
 * constructor settles the backend first, because MakeSocialTransport reads embedded_ to pick the
 * default network and stores the provider's key in the embedded database. In-process requests go
 * through raw pointers to services owned here, so the destructor drops the clients before those
 * services.
 */
#include "game/backend/BackendConnection.h"

#include <stdexcept>

#include "common/api/BackendCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/SocialNetworkClient.h"
#include "game/backend/EmbeddedBackend.h"
#include "server/MediaLibrary.h"
#include "server/social/IdentityProvider.h"
#include "server/store/Store.h"

namespace BackendComms {

BackendConnection::BackendConnection(engine::Dispatcher& dispatcher,
                                     const BackendSettings& settings) {
    std::unique_ptr<BackendTransport> transport;
    if (settings.backend == BackendSettings::EMBEDDED) {
        server::Settings service = settings.embeddedService;
        // Overrides whatever title id embeddedService carries, so the service and the client built
        // below agree on one title.
        service.titleId = settings.titleId;
        embedded_ = std::make_unique<EmbeddedBackend>(
            settings.dataFolder / EmbeddedBackend::DATABASE_FILE_NAME, settings.assetsFolder,
            std::move(service));
        transport = std::make_unique<InProcessBackendTransport>(dispatcher, embedded_->Endpoint());
        mediaLibrary_ = std::make_unique<server::MediaLibrary>(settings.assetsFolder);
        media_ = MediaFetcher::InProcess(dispatcher, *mediaLibrary_);
    } else if (engine::HttpClient::IsValidBaseUrl(settings.backend)) {
        transport = std::make_unique<HttpBackendTransport>(dispatcher, settings.backend);
        media_ = MediaFetcher::OverHttp(dispatcher, settings.backend);
    } else {
        throw std::invalid_argument("--backend: expected embedded or http(s)://HOST:PORT, not \"" +
                                    settings.backend + "\"");
    }
    client_ = std::make_unique<BackendClient>(std::move(transport), settings.titleId);
    social_ = std::make_unique<engine::SocialNetworkClient>(
        dispatcher, MakeSocialTransport(dispatcher, settings), settings.socialAppId);
    // An explicit probe address wins even with the embedded backend, whose default would be empty.
    probeUrl_ =
        settings.probeUrl.empty() ? ConnectivityProbeUrl(settings.backend) : settings.probeUrl;
}

// The in-process endpoints hold raw pointers to the service and the identity provider, so their
// callers go first. If the constructor throws, this body does not run; the members are then
// destroyed in reverse order of declaration, which also puts the clients before embedded_ and
// socialProvider_.
BackendConnection::~BackendConnection() {
    media_.reset();
    social_.reset();
    client_.reset();
}

std::unique_ptr<engine::SocialTransport> BackendConnection::MakeSocialTransport(
    engine::Dispatcher& dispatcher, const BackendSettings& settings) {
    const bool embeddedBackend = embedded_ != nullptr;
    if (settings.social.empty() ? embeddedBackend : settings.social == BackendSettings::EMBEDDED) {
        // Only an explicit "embedded" gets here with a remote backend, since an empty setting has
        // already made the outer condition false.
        if (!embeddedBackend) {
            throw std::invalid_argument(
                "--social embedded needs the embedded backend: a remote one cannot trust it");
        }
        server::social::ProviderOptions options;
        options.passwordCost = settings.embeddedService.passwordCost;
        options.clock = settings.embeddedService.clock;
        options.apps = {{settings.socialAppId, "Quorvale"}};
        socialProvider_ = std::make_unique<server::social::IdentityProvider>(
            settings.dataFolder / server::social::IdentityProvider::DEFAULT_FILE_NAME, options);
        // The embedded backend trusts the embedded network, and only it.
        embedded_->store().Write([&](server::store::Transaction& tx) {
            // Written again at every start with the embedded network, so the stored key and issuer
            // match the provider just opened. The audience is the same application id that was
            // registered in options.apps.
            tx.SetSetting(server::SOCIAL_PUBLIC_KEY_SETTING, socialProvider_->publicKeyHex());
            tx.SetSetting(server::SOCIAL_ISSUER_SETTING, socialProvider_->issuer());
            tx.SetSetting(server::SOCIAL_AUDIENCE_SETTING, settings.socialAppId);
        });
        server::social::IdentityProvider* provider = socialProvider_.get();
        return std::make_unique<engine::InProcessSocialTransport>(
            dispatcher, [provider](const std::string& method, const std::string& target,
                                   const std::string& authorization, const std::string& body) {
                server::social::ProviderAnswer answer =
                    provider->Handle(method, target, authorization, body);
                return engine::SocialAnswer{answer.status, std::move(answer.body), {}};
            });
    }
    if (settings.social.empty()) {
        // The constructor still builds a SocialNetworkClient around this null, so social() has an
        // object to return.
        return nullptr;  // a remote backend and no network named: social sign-in is off
    }
    if (!engine::HttpClient::IsValidBaseUrl(settings.social)) {
        throw std::invalid_argument("--social: expected embedded or http(s)://HOST:PORT, not \"" +
                                    settings.social + "\"");
    }
    return std::make_unique<engine::HttpSocialTransport>(dispatcher, settings.social);
}

std::string BackendConnection::ConnectivityProbeUrl(const std::string& backend) {
    if (backend == BackendSettings::EMBEDDED) {
        return {};
    }
    return backend + common::api::CLIENT_PATH + common::api::GetTime::OPERATION;
}

}  // namespace BackendComms
