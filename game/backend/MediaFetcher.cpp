/*
 * Turns a picture request into a MediaAnswer, from a web backend or from an in-process library.
 * Both fetchers pass what they get through CheckedMediaAnswer, so status and size rules are the
 * same for either source. That function puts text in `error` on each failing path, which is what
 * MediaAnswer::ok() tests.
 */
#include "game/backend/MediaFetcher.h"

#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/net/HttpClient.h"
#include "server/MediaLibrary.h"

namespace BackendComms {

namespace {

constexpr std::size_t EXCERPT_BYTES = 200;

class HttpMediaFetcher final : public MediaFetcher {
public:
    HttpMediaFetcher(engine::Dispatcher& dispatcher, const std::string& baseUrl)
        : http_(std::make_unique<engine::HttpClient>(dispatcher, baseUrl)) {}

    void Fetch(const std::string& path, Done done) override {
        // The handler holds `done` and nothing of the fetcher, so it does not reach back into this
        // object.
        http_->Get(path, [done = std::move(done)](engine::HttpResponse response) {
            done(CheckedMediaAnswer(response.status, std::move(response.body),
                                    std::move(response.error)));
        });
    }

private:
    std::unique_ptr<engine::HttpClient> http_;
};

class InProcessMediaFetcher final : public MediaFetcher {
public:
    InProcessMediaFetcher(engine::Dispatcher& dispatcher, const server::MediaLibrary& library)
        : dispatcher_(dispatcher), library_(library) {}

    void Fetch(const std::string& path, Done done) override {
        const std::string* bytes = library_.Find(path);
        MediaAnswer answer = bytes != nullptr ? CheckedMediaAnswer(200, *bytes, {})
                                              : CheckedMediaAnswer(404, "Not Found", {});
        // Posting keeps `done` from running inside Fetch. The task owns its answer, so it needs
        // neither the library nor the fetcher when it runs; `mutable` lets it move the answer out.
        dispatcher_.Post([done = std::move(done), answer = std::move(answer)]() mutable {
            done(std::move(answer));
        });
    }

private:
    engine::Dispatcher& dispatcher_;
    const server::MediaLibrary& library_;
};

}  // namespace

MediaAnswer CheckedMediaAnswer(int status, std::string body, std::string transportError) {
    MediaAnswer answer;
    answer.status = status;
    if (status == 0) {
        // An empty reason still becomes text, or ok() would report success.
        answer.error = transportError.empty() ? "no answer" : std::move(transportError);
        return answer;
    }
    if (status != 200) {
        answer.error = "HTTP " + std::to_string(status);
        // Taking the minimum matters because resize also grows: "Not Found" would be padded from 9
        // to 200 bytes with zeros.
        body.resize(std::min(body.size(), EXCERPT_BYTES));
        answer.body = std::move(body);
        return answer;
    }
    // Exactly 1048576 bytes pass. A larger body is dropped but the status stays 200, so callers
    // must test ok().
    if (body.size() > MediaFetcher::MAX_BYTES) {
        answer.error = "picture of " + std::to_string(body.size()) + " bytes refused";
        return answer;
    }
    answer.body = std::move(body);
    return answer;
}

std::unique_ptr<MediaFetcher> MediaFetcher::OverHttp(engine::Dispatcher& dispatcher,
                                                     const std::string& baseUrl) {
    return std::make_unique<HttpMediaFetcher>(dispatcher, baseUrl);
}

std::unique_ptr<MediaFetcher> MediaFetcher::InProcess(engine::Dispatcher& dispatcher,
                                                      const server::MediaLibrary& library) {
    return std::make_unique<InProcessMediaFetcher>(dispatcher, library);
}

}  // namespace BackendComms
