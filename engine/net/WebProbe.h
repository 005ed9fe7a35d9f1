#pragma once
// A reachability probe: one plain GET of a fixed address, examined from the frame loop. The
// probe has finished once its answer has been delivered on the main thread; it succeeded when
// the server answered with a 2xx or 3xx status. Starting it again forgets the last answer.

#include <memory>
#include <string>

namespace engine {

class Dispatcher;
class HttpClient;

class WebProbe {
public:
    // `url`: "http(s)://host:port/path". Throws std::invalid_argument when malformed.
    WebProbe(Dispatcher& dispatcher, const std::string& url, double timeoutSeconds = 10.0);
    ~WebProbe();
    WebProbe(const WebProbe&) = delete;
    WebProbe& operator=(const WebProbe&) = delete;

    void Start();
    bool started() const { return generation_ > 0; }
    bool finished() const { return finishedGeneration_ == generation_ && generation_ > 0; }
    bool succeeded() const { return finished() && succeeded_; }
    const std::string& error() const { return error_; }

    // Splits "http://host:port/path" into the server part and the path ("/" when none).
    static bool SplitUrl(const std::string& url, std::string* base, std::string* path);

private:
    std::unique_ptr<HttpClient> http_;
    std::string path_;
    int generation_ = 0;
    int finishedGeneration_ = 0;
    bool succeeded_ = false;
    std::string error_;
};

}  // namespace engine
