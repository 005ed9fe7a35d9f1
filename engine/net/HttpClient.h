#pragma once
// Asynchronous web requests to one server ("http://host:port" or "https://host:port").
// Requests run in order on a worker thread; each answer reaches its callback on the main
// thread, at the start of a later frame, through the engine's Dispatcher. A transport failure
// (no route, refused, timed out) is an answer with status 0 and an `error` text.
//
// Every request is bounded whatever the server does: the whole exchange must end within the
// time-out (a server that trickles its answer a byte at a time is cut off at the deadline, not
// only when it pauses), and an answer body larger than `maxAnswerBytes` is dropped as it
// arrives. Both end as transport failures.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Dispatcher;
class WorkerThread;

struct HttpResponse {
    int status = 0;  // 0: no HTTP answer at all
    std::string body;
    std::string error;
    bool reachedServer() const { return status != 0; }
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    static constexpr std::size_t DEFAULT_MAX_ANSWER_BYTES = 8 * 1024 * 1024;

    // Throws std::invalid_argument when `baseUrl` is not http(s)://host[:port].
    HttpClient(Dispatcher& dispatcher, std::string baseUrl, double timeoutSeconds = 10.0,
               std::size_t maxAnswerBytes = DEFAULT_MAX_ANSWER_BYTES);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Post(std::string path, std::string body, HttpHeaders headers, Callback done);
    void Get(std::string path, Callback done);
    void Get(std::string path, HttpHeaders headers, Callback done);

    // Blocking variants, for tools and tests that run no frame loop.
    HttpResponse PostNow(const std::string& path, const std::string& body,
                         const HttpHeaders& headers);

    const std::string& baseUrl() const { return baseUrl_; }

    // True for "http://host", "http://host:port", "https://host[:port]".
    static bool IsValidBaseUrl(const std::string& url);

private:
    struct Connection;
    std::string baseUrl_;
    double timeoutSeconds_;
    std::size_t maxAnswerBytes_;
    std::shared_ptr<Connection> connection_;  // used only on the worker thread
    std::unique_ptr<WorkerThread> worker_;
};

}  // namespace engine
