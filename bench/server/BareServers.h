#pragma once
// Each HTTP library's own ceiling: a server of that library that answers every request with a
// fixed JSON body and does nothing else, configured as the front built on it (threads, I/O
// threads, TCP_NODELAY, keep-alive). Serves on its own threads from `Start` to `Stop`.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace bench {

class BareServer {
public:
    virtual ~BareServer() = default;
    // Binds 127.0.0.1 on a free port, starts serving; answers the port.
    virtual int Start() = 0;
    virtual void Stop() = 0;
};

// cpp-httplib with a pool of `threads` (0: as the earlier front, max(32, 2 x cores)).
std::unique_ptr<BareServer> MakeBareHttplib(std::size_t threads);
// Boost.Beast with `ioThreads` I/O threads answering on them (0: as the front's default). With
// `answers`, a request for one of its paths is answered that body (what the service answered
// it, byte for byte) with an X-Request-Id as long as the front's, so that the bare server
// writes what the front writes; any other path the fixed body.
std::unique_ptr<BareServer> MakeBareBeast(std::size_t ioThreads,
                                          std::map<std::string, std::string> answers = {});

}  // namespace bench
