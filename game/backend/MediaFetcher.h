#pragma once
// Pictures the backend serves by address ("/media/announcements/featured-1.png"): fetched with
// GET from a `quorvale-server`, or answered in process from the embedded backend's media
// library (the same files), so they show with no network. Either way `done` runs on the main
// thread on a later frame, never inside Fetch.
//
// An answer larger than MAX_BYTES is refused as an error; the body of a refused or failed
// answer is cut to a short excerpt, which is all the caller logs.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Dispatcher;
class HttpClient;
}  // namespace engine
namespace server {
class MediaLibrary;
}

namespace BackendComms {

struct MediaAnswer {
    int status = 0;     // HTTP status; 0 when the backend could not be reached
    std::string body;   // the picture's bytes (or the error's text)
    std::string error;  // why there is no picture; empty on success
    bool ok() const { return error.empty(); }
};

class MediaFetcher {
public:
    using Done = std::function<void(MediaAnswer)>;
    static constexpr std::size_t MAX_BYTES = 1024 * 1024;

    virtual ~MediaFetcher() = default;
    virtual void Fetch(const std::string& path, Done done) = 0;

    // Over HTTP from `baseUrl` ("http://host:port"). Throws std::invalid_argument.
    static std::unique_ptr<MediaFetcher> OverHttp(engine::Dispatcher& dispatcher,
                                                  const std::string& baseUrl);
    // From `library`, which must outlive the fetcher.
    static std::unique_ptr<MediaFetcher> InProcess(engine::Dispatcher& dispatcher,
                                                   const server::MediaLibrary& library);
};

// The answer as the caller sees it: a status other than 200, or a body over MAX_BYTES, is an
// error with an excerpt of the body.
MediaAnswer CheckedMediaAnswer(int status, std::string body, std::string transportError);

}  // namespace BackendComms
