#pragma once
// The backend's earlier HTTP front, on cpp-httplib (a pool of threads, each open connection
// holding one), kept here as the load benchmark's baseline for the event-driven front. It
// serves the same API over the same `Service`.

#include <cstddef>
#include <memory>
#include <string>

#include "server/Service.h"

namespace bench {

class HttplibFront {
public:
    // `threads` 0: twice the cores, at least 32.
    HttplibFront(server::Service& service, std::size_t maxBodyBytes, std::size_t threads);
    ~HttplibFront();
    HttplibFront(const HttplibFront&) = delete;
    HttplibFront& operator=(const HttplibFront&) = delete;

    int Bind(const std::string& host, int port);
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
