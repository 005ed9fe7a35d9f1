#pragma once
// How a backend request travels: `POST /Client/{Operation}` with a JSON body and, after
// sign-in, the session ticket. Two ways: over HTTP to a `quorvale-server` (or any service that
// speaks the same API), or in-process to the embedded service. Either way the answer (the
// response envelope as JSON text) reaches `done` on the main thread on a later frame, never
// inside Send.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Dispatcher;
class HttpClient;
class WorkerThread;
}  // namespace engine

namespace BackendComms {

struct TransportAnswer {
    int status = 0;  // HTTP status; 0 when the service could not be reached
    std::string body;
    std::string transportError;  // why it could not be reached
};

class BackendTransport {
public:
    using Done = std::function<void(TransportAnswer)>;
    virtual ~BackendTransport() = default;
    virtual void Send(const std::string& operation, std::string body, std::string sessionTicket,
                      Done done) = 0;
};

class HttpBackendTransport final : public BackendTransport {
public:
    // `baseUrl`: "http://host:port" or "https://host:port". Throws std::invalid_argument.
    HttpBackendTransport(engine::Dispatcher& dispatcher, const std::string& baseUrl);
    ~HttpBackendTransport() override;
    void Send(const std::string& operation, std::string body, std::string sessionTicket,
              Done done) override;

private:
    std::unique_ptr<engine::HttpClient> http_;
};

// The embedded service as one function: operation, body and ticket in, status and body out.
// It runs on a worker thread, so it must be safe to call from there.
using ServiceEndpoint = std::function<TransportAnswer(
    const std::string& operation, const std::string& body, const std::string& sessionTicket)>;

class InProcessBackendTransport final : public BackendTransport {
public:
    InProcessBackendTransport(engine::Dispatcher& dispatcher, ServiceEndpoint endpoint);
    ~InProcessBackendTransport() override;
    void Send(const std::string& operation, std::string body, std::string sessionTicket,
              Done done) override;

private:
    ServiceEndpoint endpoint_;
    std::unique_ptr<engine::WorkerThread> worker_;
};

}  // namespace BackendComms
