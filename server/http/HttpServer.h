#pragma once
// Serves a `Service` over HTTP (or HTTPS): `POST /Client/{Operation}` with a JSON body and the
// session ticket in `X-Authorization`; every answer, refusals included, is the JSON envelope.
// Bodies above `maxBodyBytes` are refused with 413 before they are read to the end. The server
// does not own the service. `Stop` may be called from any thread (a signal watcher, a test).

#include <cstddef>
#include <memory>
#include <string>

#include "server/Service.h"

namespace server::http {

struct HttpOptions {
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t threads = 0;  // 0: twice the cores, at least 32 (each open connection holds one)
    std::string tlsCertFile;  // both set: HTTPS
    std::string tlsKeyFile;
};

class HttpServer {
public:
    HttpServer(Service& service, const HttpOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address; port 0 picks a free one. Answers the bound port; throws on failure.
    int Bind(const std::string& host, int port);
    // Serves until `Stop`; returns once every worker has finished its request.
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server::http
