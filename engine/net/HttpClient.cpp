/*
 * Sends HTTP requests and turns each outcome into a status with a body, or into a readable error.
 * Post and Get hand an exchange to the worker over the client's one keep-alive connection, while
 * PostNow runs it on the calling thread. Connection::Exchange sets a deadline for the whole
 * request, and the connection's watchdog thread stops the socket when it passes; both work on the
 * same deadline and flags under the connection's mutex. A connection has a single deadline, so its
 * exchanges must run one at a time.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <regex>
#include <stdexcept>
#include <thread>

#include "engine/net/WorkerThread.h"

namespace engine {

namespace {

// Why a request got no answer, in words a person can read where it is shown ("Could not reach
// the game service: ..."); the library's own names are one-word identifiers.
std::string Describe(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::BindIPAddress:
            return "no connection could be made";
        case httplib::Error::ConnectionTimeout:
            return "the connection took too long";
        case httplib::Error::Read:
            return "the connection broke while reading the answer";
        case httplib::Error::Write:
            return "the connection broke while sending the request";
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return "no secure connection could be made";
        case httplib::Error::Canceled:
            return "the request was cancelled";
        default:
            break;
    }
    return "the request failed (" + httplib::to_string(error) + ")";
}

}  // namespace

// One keep-alive connection and its watchdog. The library's time-outs apply to each read and
// write, so a server sending a byte just inside each one would hold a request for ever; the
// watchdog stops the socket once the whole request has run past its deadline.
struct HttpClient::Connection {
    httplib::Client client;
    double timeoutSeconds;
    std::size_t maxAnswerBytes;

    std::mutex mutex;
    std::condition_variable changed;
    // End of the exchange now running; empty while there is none, which lets the watchdog sleep
    // without a time limit.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool expired = false;
    bool closing = false;
    std::thread watchdog;

    Connection(const std::string& baseUrl, double timeout, std::size_t maxBytes)
        : client(baseUrl), timeoutSeconds(timeout), maxAnswerBytes(maxBytes) {
        // The library wants whole seconds and microseconds apart: 2.5 s becomes 2 and 500000.
        const auto seconds = static_cast<time_t>(timeoutSeconds);
        const auto micros =
            static_cast<time_t>((timeoutSeconds - static_cast<double>(seconds)) * 1e6);
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        client.set_keep_alive(true);
        watchdog = std::thread([this] { Watch(); });
    }
    // The watchdog must have ended before the client, mutex and condition it uses are destroyed.
    ~Connection() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        changed.notify_all();
        watchdog.join();
    }

    // Sleeps until a deadline is set, changed or passed, and looks at the state again after each
    // wake. The deadline may have been cleared or replaced while the wait was ending, so a
    // time-out counts only if the present one has really passed; otherwise a new request could be
    // cut off for an old one's time.
    void Watch() {
        std::unique_lock lock(mutex);
        while (!closing) {
            if (!deadline) {
                changed.wait(lock);
            } else if (changed.wait_until(lock, *deadline) == std::cv_status::timeout && deadline &&
                       std::chrono::steady_clock::now() >= *deadline) {
                deadline.reset();
                expired = true;
                client.stop();
            }
        }
    }

    // Runs one exchange under the deadline and the size bound.
    HttpResponse Exchange(httplib::Request request) {
        std::string body;
        bool tooLarge = false;
        request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t,
                                       std::uint64_t) {
            // Checked before adding, so the body cannot grow past the bound: with 900 of 1000
            // bytes held, a piece of 200 is refused and one of 100 is taken. Returning false makes
            // the library give up the transfer.
            if (body.size() + length > maxAnswerBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        };
        {
            std::lock_guard lock(mutex);
            expired = false;
            deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(timeoutSeconds));
        }
        changed.notify_all();
        httplib::Result result = client.send(request);
        bool timedOut = false;
        {
            std::lock_guard lock(mutex);
            deadline.reset();
            timedOut = expired;
        }
        changed.notify_all();
        HttpResponse response;
        // The order matters: an answer cut off for its size or by the watchdog can also make
        // `result` a failure, and Describe would then give a less exact reason.
        if (tooLarge) {
            client.stop();  // the rest of the answer is not read: the connection is spent
            response.error =
                "the answer is larger than " + std::to_string(maxAnswerBytes) + " bytes";
        } else if (timedOut) {
            response.error = "no complete answer within " + std::to_string(timeoutSeconds) + " s";
        } else if (!result) {
            response.error = Describe(result.error());
        } else {
            // Any status is an answer, so a 404 or 500 comes back here with its body and no error.
            response.status = result->status;
            response.body = std::move(body);
        }
        return response;
    }
};

namespace {

httplib::Request MakeRequest(const char* method, std::string path, std::string body,
                             httplib::Headers headers) {
    httplib::Request request;
    request.method = method;
    request.path = std::move(path);
    request.headers = std::move(headers);
    // A POST says it carries JSON even when its body is empty; a GET without a body gets no
    // content type.
    if (!body.empty() || request.method == "POST") {
        request.headers.emplace("Content-Type", "application/json");
        request.body = std::move(body);
    }
    return request;
}

httplib::Headers ToHeaders(const HttpHeaders& headers) {
    httplib::Headers out;
    for (const auto& [name, value] : headers) {
        out.emplace(name, value);
    }
    return out;
}

}  // namespace

// Accepts http or https, a host, an optional port of one to five digits and an optional last
// slash. The whole string must match, so an empty one, or one with a path or query, is refused.
bool HttpClient::IsValidBaseUrl(const std::string& url) {
    static const std::regex pattern(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?$)");
    return std::regex_match(url, pattern);
}

HttpClient::HttpClient(Dispatcher& dispatcher, std::string baseUrl, double timeoutSeconds,
                       std::size_t maxAnswerBytes)
    : baseUrl_(std::move(baseUrl)),
      timeoutSeconds_(timeoutSeconds),
      maxAnswerBytes_(maxAnswerBytes) {
    if (!IsValidBaseUrl(baseUrl_)) {
        throw std::invalid_argument("not a server address (http://host:port): " + baseUrl_);
    }
    if (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
    connection_ = std::make_shared<Connection>(baseUrl_, timeoutSeconds_, maxAnswerBytes_);
    worker_ = std::make_unique<WorkerThread>(dispatcher);
}

HttpClient::~HttpClient() = default;

// The job holds its own reference to the connection and its own strings, so nothing in it depends
// on the caller's data lasting until it runs.
void HttpClient::Post(std::string path, std::string body, HttpHeaders headers, Callback done) {
    worker_->Run<HttpResponse>(
        [connection = connection_, path = std::move(path), body = std::move(body),
         headers = std::move(headers)]() {
            return connection->Exchange(
                MakeRequest("POST", std::move(path), std::move(body), ToHeaders(headers)));
        },
        std::move(done));
}

void HttpClient::Get(std::string path, Callback done) {
    worker_->Run<HttpResponse>(
        [connection = connection_, path = std::move(path)]() {
            return connection->Exchange(MakeRequest("GET", path, {}, {}));
        },
        std::move(done));
}

void HttpClient::Get(std::string path, HttpHeaders headers, Callback done) {
    worker_->Run<HttpResponse>(
        [connection = connection_, path = std::move(path), headers = std::move(headers)]() {
            return connection->Exchange(MakeRequest("GET", path, {}, ToHeaders(headers)));
        },
        std::move(done));
}

// Blocks the caller until the exchange ends. It makes a connection for this one call, as the
// shared one may be in the middle of an exchange on the worker, whose deadline this would
// overwrite.
HttpResponse HttpClient::PostNow(const std::string& path, const std::string& body,
                                 const HttpHeaders& headers) {
    Connection connection(baseUrl_, timeoutSeconds_, maxAnswerBytes_);
    return connection.Exchange(MakeRequest("POST", path, body, ToHeaders(headers)));
}

}  // namespace engine
