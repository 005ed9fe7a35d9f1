#include "game/backend/BackendConnection.h"

#include <stdexcept>

#include "common/api/BackendCalls.h"
#include "engine/net/HttpClient.h"
#include "game/backend/EmbeddedBackend.h"
#include "server/MediaLibrary.h"

namespace BackendComms {

BackendConnection::BackendConnection(engine::Dispatcher& dispatcher,
                                     const BackendSettings& settings) {
    std::unique_ptr<BackendTransport> transport;
    if (settings.backend == BackendSettings::EMBEDDED) {
        server::Settings service = settings.embeddedService;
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
    probeUrl_ =
        settings.probeUrl.empty() ? ConnectivityProbeUrl(settings.backend) : settings.probeUrl;
}

BackendConnection::~BackendConnection() {
    media_.reset();
    client_.reset();
}

std::string BackendConnection::ConnectivityProbeUrl(const std::string& backend) {
    if (backend == BackendSettings::EMBEDDED) {
        return {};
    }
    return backend + common::api::CLIENT_PATH + common::api::GetTime::OPERATION;
}

}  // namespace BackendComms
