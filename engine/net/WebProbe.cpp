/*
 * Splits an address into server and path, and sends a GET for the path at each Start. Every start
 * takes a new generation number, and only an answer carrying the current number may set the
 * outcome.
 */
#include "engine/net/WebProbe.h"

#include <stdexcept>

#include "engine/net/HttpClient.h"

namespace engine {

bool WebProbe::SplitUrl(const std::string& url, std::string* base, std::string* path) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    const std::size_t slash = url.find('/', scheme + 3);
    *base = slash == std::string::npos ? url : url.substr(0, slash);
    *path = slash == std::string::npos ? "/" : url.substr(slash);
    return HttpClient::IsValidBaseUrl(*base);
}

WebProbe::WebProbe(Dispatcher& dispatcher, const std::string& url, double timeoutSeconds) {
    std::string base;
    if (!SplitUrl(url, &base, &path_)) {
        throw std::invalid_argument("not a web address: " + url);
    }
    http_ = std::make_unique<HttpClient>(dispatcher, base, timeoutSeconds);
}

WebProbe::~WebProbe() = default;

void WebProbe::Start() {
    // Raising the number also makes finished() false until the new answer stores it in
    // finishedGeneration_.
    const int generation = ++generation_;
    succeeded_ = false;
    error_.clear();
    // The probe owns the client, whose worker drops answers once the probe is gone.
    http_->Get(path_, [this, generation](HttpResponse response) {
        if (generation != generation_) {
            return;  // an answer to a probe that has been started again since
        }
        finishedGeneration_ = generation;
        // A 404 sets the error to "HTTP 404"; with no HTTP answer the transport's own text is
        // kept.
        succeeded_ = response.status >= 200 && response.status < 400;
        error_ = response.reachedServer()
                     ? (succeeded_ ? "" : "HTTP " + std::to_string(response.status))
                     : response.error;
    });
}

}  // namespace engine
