/*
 * Carries a backend call either as an HTTP POST or as a function run on a worker thread, and turns
 * both outcomes into the same TransportAnswer, so the caller of Send need not know which way was
 * taken.
 */
#include "game/backend/BackendTransport.h"

#include "common/api/BackendCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WorkerThread.h"

namespace BackendComms {

HttpBackendTransport::HttpBackendTransport(engine::Dispatcher& dispatcher,
                                           const std::string& baseUrl)
    : http_(std::make_unique<engine::HttpClient>(dispatcher, baseUrl)) {}

// Defaulted here because the header only forward-declares HttpClient, and unique_ptr needs the
// complete type to delete it.
HttpBackendTransport::~HttpBackendTransport() = default;

void HttpBackendTransport::Send(const std::string& operation, std::string body,
                                std::string sessionTicket, Done done) {
    engine::HttpHeaders headers;
    // An empty ticket means no sign-in yet, so the header is left out instead of being sent blank.
    if (!sessionTicket.empty()) {
        headers.emplace_back(common::api::AUTHORIZATION_HEADER, std::move(sessionTicket));
    }
    http_->Post(common::api::CLIENT_PATH + operation, std::move(body), std::move(headers),
                [done = std::move(done)](engine::HttpResponse response) {
                    done(TransportAnswer{response.status, std::move(response.body),
                                         std::move(response.error)});
                });
}

InProcessBackendTransport::InProcessBackendTransport(engine::Dispatcher& dispatcher,
                                                     ServiceEndpoint endpoint)
    : endpoint_(std::move(endpoint)), worker_(std::make_unique<engine::WorkerThread>(dispatcher)) {}

InProcessBackendTransport::~InProcessBackendTransport() = default;

void InProcessBackendTransport::Send(const std::string& operation, std::string body,
                                     std::string sessionTicket, Done done) {
    // The task owns copies of the endpoint and the strings, because it runs after Send has
    // returned and the caller's arguments may be gone.
    worker_->Run<TransportAnswer>(
        [endpoint = endpoint_, operation, body = std::move(body),
         ticket = std::move(sessionTicket)]() { return endpoint(operation, body, ticket); },
        std::move(done));
}

}  // namespace BackendComms
