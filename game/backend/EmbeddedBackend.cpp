/*
 * Opens the embedded database, seeds it when needed and runs the backend service on it, handing
 * out a function that translates between the transport's types and the service's.
 */
#include "game/backend/EmbeddedBackend.h"

#include <chrono>

#include "server/Seed.h"
#include "server/Service.h"
#include "server/store/SqliteStore.h"

namespace BackendComms {

namespace {

std::int64_t SystemNow() {
    // The cast drops the fraction: 12.9 seconds since the epoch becomes 12.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

EmbeddedBackend::EmbeddedBackend(const std::filesystem::path& databaseFile,
                                 const std::filesystem::path& assetsRoot,
                                 server::Settings settings) {
    server::store::SqliteOptions options;
    options.path = databaseFile.string();
    // One player on one device: a handful of connections is plenty.
    options.connections = 2;
    store_ = std::make_unique<server::store::SqliteStore>(options);
    if (!assetsRoot.empty()) {
        // Read before settings is moved into the service below. A supplied clock also dates the
        // seed, so seed and service share one time source.
        const std::int64_t now = settings.clock ? settings.clock() : SystemNow();
        seededNow_ = server::SeedFromAssets(*store_, assetsRoot, now, false).seeded;
    }
    service_ = std::make_unique<server::Service>(*store_, std::move(settings));
}

EmbeddedBackend::~EmbeddedBackend() = default;

ServiceEndpoint EmbeddedBackend::Endpoint() {
    // The lambda captures the service pointer, not this object, and does not keep the service
    // alive.
    server::Service* service = service_.get();
    return [service](const std::string& operation, const std::string& body,
                     const std::string& sessionTicket) {
        // Request takes the ticket before the body, the reverse of the endpoint's parameters; both
        // are strings, so a swap would still compile.
        server::Answer answer =
            service->Handle(server::Request{operation, sessionTicket, body, {}});
        return TransportAnswer{answer.httpStatus, std::move(answer.body), {}};
    };
}

server::store::Store& EmbeddedBackend::store() {
    return *store_;
}

server::Service& EmbeddedBackend::service() {
    return *service_;
}

}  // namespace BackendComms
