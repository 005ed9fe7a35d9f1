#pragma once
// The backend service: the client operations ("LoginWithEmailAddress", "GetUserData",
// "ExecuteCloudScript", ...) over a `store::Store`. One call is one request: the operation's
// name, the caller's session ticket (empty before sign-in) and the JSON body; the answer is the
// HTTP status and the JSON envelope, success or error alike. Every operation but sign-in and
// registration needs a valid ticket and acts on its player only. Thread-safe: the HTTP server
// calls it from many threads; the in-process client of the game calls it directly.
// The service does not own the store, which must outlive it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Settings.h"
#include "server/store/Store.h"

namespace server {

struct Request {
    std::string operation;
    std::string ticket;
    std::string body;
    // The caller's network address, for the limits per address; empty in process.
    std::string peer = {};
};

struct Answer {
    int httpStatus = 200;
    std::string body;
    const char* error = "";  // the refusal's error name, for the log and the metrics
    // Above 0: the caller may try again after this many seconds (the HTTP front sends it as
    // `Retry-After`; the envelope carries it as `retryAfterSeconds`).
    std::int64_t retryAfterSeconds = 0;
};

class Service {
public:
    Service(store::Store& store, Settings settings);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    Answer Handle(const Request& request);

    // The answer of a request started by `Start`, once its write is done; none when the write
    // failed. Call it where the answer is sent, not on the store's committing thread.
    using Resume = std::function<std::optional<Answer>()>;
    // For the operations whose only wait is their write (a save's UpdateUserData and
    // ExecuteCloudScript), on a store that commits without holding its callers: checks and
    // prepares the request on the calling thread, hands its write to the store and answers
    // true at once. Once the write is done, `committed` is called on the store's committing
    // thread (it must be quick) with the request's `Resume`. When that answers none, the
    // failed write took nothing and the request is answered as `Handle` answers it, which
    // gives its refusal or error. Answers false, having started nothing, for every other
    // request, and for one refused before its write: `Handle` it.
    bool Start(const Request& request, std::function<void(Resume)> committed);

    // The server's time without a session: what `GET /Client/GetTime` answers, so that a
    // client can tell whether the service is reachable before (or without) signing in. The
    // time is the only thing it gives away.
    Answer Reachability() const;

    // An error envelope for failures found before the service is reached (e.g. body size).
    static Answer ErrorAnswer(int httpStatus, const char* name, int code, const std::string& msg,
                              std::int64_t retryAfterSeconds = 0);

    // Whether the operation hashes a password (sign-in by e-mail, registration, a reset, adding
    // a password): work that a front runs apart from the other requests, behind a bounded queue.
    static bool HashesPassword(const std::string& operation);

    const Settings& GetSettings() const;

    // Every operation name `Handle` serves.
    static std::vector<std::string> OperationNames();

    struct Impl;

private:
    Answer Dispatch(const Request& request);

    std::unique_ptr<Impl> impl_;
};

}  // namespace server
