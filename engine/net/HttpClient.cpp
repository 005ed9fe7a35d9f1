/*
 * Makes HTTP calls to one server through httplib and turns each result into an HttpResponse. Post
 * and Get queue the blocking call on the worker, which hands the response to the callback; PostNow
 * makes the same call on the calling thread.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <regex>
#include <stdexcept>

#include "engine/net/WorkerThread.h"

namespace engine {

struct HttpClient::Connection {
    httplib::Client client;
    Connection(const std::string& baseUrl, double timeoutSeconds) : client(baseUrl) {
        // Splits the limit into whole seconds and the rest in microseconds: 2.5 becomes 2 and
        // 500000.
        const auto seconds = static_cast<time_t>(timeoutSeconds);
        const auto micros =
            static_cast<time_t>((timeoutSeconds - static_cast<double>(seconds)) * 1e6);
        // The limits apply to connecting, reading and writing separately, so a whole request can
        // take longer than timeoutSeconds.
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        client.set_keep_alive(true);
    }
};

namespace {

HttpResponse FromResult(const httplib::Result& result) {
    HttpResponse response;
    // No result means no HTTP answer, so status stays 0. An answer such as 404 is a result, with
    // its status set and error empty.
    if (!result) {
        response.error = httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    return response;
}

httplib::Headers ToHeaders(const HttpHeaders& headers) {
    httplib::Headers out;
    for (const auto& [name, value] : headers) {
        out.emplace(name, value);
    }
    return out;
}

}  // namespace

bool HttpClient::IsValidBaseUrl(const std::string& url) {
    static const std::regex pattern(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?$)");
    return std::regex_match(url, pattern);
}

HttpClient::HttpClient(Dispatcher& dispatcher, std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {
    if (!IsValidBaseUrl(baseUrl_)) {
        throw std::invalid_argument("not a server address (http://host:port): " + baseUrl_);
    }
    if (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
    connection_ = std::make_shared<Connection>(baseUrl_, timeoutSeconds_);
    worker_ = std::make_unique<WorkerThread>(dispatcher);
}

// Members go in reverse order, so worker_ joins its thread before this object lets go of
// connection_.
HttpClient::~HttpClient() = default;

void HttpClient::Post(std::string path, std::string body, HttpHeaders headers, Callback done) {
    worker_->Run<HttpResponse>(
        [connection = connection_, path = std::move(path), body = std::move(body),
         headers = std::move(headers)]() {
            return FromResult(
                connection->client.Post(path, ToHeaders(headers), body, "application/json"));
        },
        std::move(done));
}

void HttpClient::Get(std::string path, Callback done) {
    worker_->Run<HttpResponse>(
        [connection = connection_, path = std::move(path)]() {
            return FromResult(connection->client.Get(path));
        },
        std::move(done));
}

HttpResponse HttpClient::PostNow(const std::string& path, const std::string& body,
                                 const HttpHeaders& headers) {
    // A connection of its own keeps this thread off the client that the worker uses.
    Connection connection(baseUrl_, timeoutSeconds_);
    return FromResult(connection.client.Post(path, ToHeaders(headers), body, "application/json"));
}

}  // namespace engine
