#pragma once
// Serves a `Service` over HTTP/1.1 (or HTTPS): `POST /Client/{Operation}` with a JSON body and
// the session ticket in `X-Authorization`; every answer, refusals included, is the JSON
// envelope, and carries the request's id in `X-Request-Id`.
//
// The front is event-driven: a few I/O threads own every connection, and a connection costs a
// worker only while the service runs its request. Waiting connections (idle keep-alive ones,
// slow clients, requests whose answer is being written) hold no thread. The service's calls run
// on the request lane (`threads`); calls that hash a password (`Service::HashesPassword`) run on
// a lane of their own, as wide as the service's parallel hashes, behind a bounded queue: past
// it they are answered 503 ServiceUnavailable with a retry-after at once, so a flood of
// sign-ins never takes the threads that saves need.
//
// What it refuses, each with the envelope and then closing the connection:
// - a body above `maxBodyBytes`, whether sent with a Content-Length, chunked, or compressed
//   (gzip/deflate are inflated with the same limit): 413 BodyTooLarge, before it is read whole;
// - a header above `maxHeaderBytes` in all or more than `maxHeaders` fields: 431;
// - two Content-Length fields, or one with Transfer-Encoding, or an unreadable request: 400;
// - a connection past `maxConnections` or `maxConnectionsPerAddress`: 503 with a retry-after,
//   sent as soon as it is accepted.
// Pipelined requests are answered in order. Time-outs: `idleTimeout` for a kept-alive
// connection to start its next request, `requestTimeout` from a request's first byte to the end
// of its body, `writeTimeout` for an answer to be taken; past one the connection is closed.
//
// A second listener (`BindAdmin`) serves only the GET routes given to `AddAdminRoute`, for an
// operator's probes and metrics; the API listener does not serve them.
//
// The server does not own the service. `Stop` may be called from any thread (a signal watcher,
// a test); requests already running are answered before the I/O stops.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/Service.h"

namespace server::http {

// One answered request, for an observer (metrics, access logs).
struct RequestRecord {
    std::string_view operation;  // "LoginWithCustomID", the admin route's path, or "" if unread
    int status = 0;
    std::chrono::microseconds latency{0};  // from the request's first byte to its answer sent
    std::string_view requestId;            // as sent in X-Request-Id
    std::string_view peer;                 // the client's address, as text
    bool admin = false;      // served by the admin listener, or an admin route on the API's
    std::string_view error;  // the refusal's error name; empty on success
};

enum class ConnectionEvent { Opened, Closed, Refused };

// Called on the front's I/O threads: must be thread-safe, quick and must not throw.
struct HttpObserver {
    std::function<void(const RequestRecord&)> request;  // after the answer is written or lost
    std::function<void(ConnectionEvent)> connection;    // Refused: past a connection cap
};

// What an admin route answers.
struct RouteAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

struct HttpOptions {
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t threads = 0;  // the request lane; 0: four per core, at least 32
    std::string tlsCertFile;  // both set: HTTPS
    std::string tlsKeyFile;
    std::size_t ioThreads = 0;  // 0: a quarter of the cores, 2 to 8
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 256;  // 0: no cap (a load test from one address)
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    std::chrono::milliseconds idleTimeout{60'000};
    std::chrono::milliseconds requestTimeout{20'000};
    std::chrono::milliseconds writeTimeout{20'000};
    // Password-hashing calls waiting for a hashing slot; past it they are told to try later.
    std::size_t passwordQueue = 64;
    int retryAfterSeconds = 5;  // in the "try later" answers
    // Addresses of the load balancers in front of this server: from a connection of one of
    // them, the player's address is the last one of X-Forwarded-For (the one the balancer
    // added), for the per-address limits and the log. Anyone else's X-Forwarded-For is ignored.
    // Throws std::invalid_argument at construction for text that is not an IP address.
    std::vector<std::string> trustedProxies;
    HttpObserver observer;
};

class HttpServer {
public:
    // Throws when the TLS certificate or key cannot be loaded.
    HttpServer(Service& service, const HttpOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the API's address; port 0 picks a free one. Answers the bound port; throws on
    // failure. Call before `Run`.
    int Bind(const std::string& host, int port);
    // Binds the admin listener (plain HTTP, the admin routes only). Call before `Run`.
    int BindAdmin(const std::string& host, int port);
    // A GET route of the admin listener, e.g. "/metrics"; with `alsoOnApi` the API's listener
    // serves it too (probes that give nothing away, such as "/healthz"). Runs on the request
    // lane. Call before `Run`.
    void AddAdminRoute(const std::string& path, std::function<RouteAnswer()> route,
                       bool alsoOnApi = false);

    // Serves until `Stop`; returns once every thread of the front has ended.
    void Run();
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace server::http
