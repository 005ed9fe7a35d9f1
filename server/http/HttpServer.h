#pragma once
// Serves a `Service` over HTTP (or HTTPS): `POST /Client/{Operation}` with a JSON body and the
// session ticket in `X-Authorization`; every answer, refusals included, is the JSON envelope.
// Bodies above `maxBodyBytes` are refused with 413 before they are read to the end. The server
// does not own the service. `Stop` may be called from any thread (a signal watcher, a test).
// Every answer carries the request's id in `X-Request-Id`.
//
// A second listener (`BindAdmin`) serves only the GET routes given to `AddAdminRoute`, for an
// operator's probes and metrics; the API listener does not serve them.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/Service.h"

namespace server::http {

// One answered request, for an observer (metrics, access logs).
struct RequestRecord {
    std::string_view operation;  // "LoginWithCustomID", the admin route's path, or "" if unread
    int status = 0;
    std::chrono::microseconds latency{0};  // from the request's arrival to its answer sent
    std::string_view requestId;            // as sent in X-Request-Id
    std::string_view peer;                 // the client's address, as text
    bool admin = false;                    // served by the admin listener
    std::string_view error;                // the refusal's error name; empty on success
};

enum class ConnectionEvent { Opened, Closed, Refused };

// Called on the front's threads: must be thread-safe, quick and must not throw.
struct HttpObserver {
    std::function<void(const RequestRecord&)> request;  // after the answer is written
    std::function<void(ConnectionEvent)> connection;
};

// What an admin route answers.
struct RouteAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

struct HttpOptions {
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t threads = 0;  // 0: twice the cores, at least 32 (each open connection holds one)
    std::string tlsCertFile;  // both set: HTTPS
    std::string tlsKeyFile;
    HttpObserver observer;
};

class HttpServer {
public:
    HttpServer(Service& service, const HttpOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address; port 0 picks a free one. Answers the bound port; throws on failure.
    int Bind(const std::string& host, int port);
    // Binds the admin listener (plain HTTP, the admin routes only). Call before `Run`.
    int BindAdmin(const std::string& host, int port);
    // A GET route of the admin listener, e.g. "/healthz". Call before `Run`.
    void AddAdminRoute(const std::string& path, std::function<RouteAnswer()> route);
    // Serves until `Stop`; returns once every worker has finished its request.
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server::http
