/*
 * Serves the game API and the operator routes over HTTP or TLS. Impl runs one io_context per I/O
 * thread; the first accepts connections and deals them out in turn, and each becomes a Session
 * that reads a request, dispatches it and writes the answer. Work goes to a WorkLane or is started
 * on the service directly, and its answer is posted back to the session's own I/O thread. Sessions
 * share a Front with the limits, lanes, routes and counters. Listeners and routes must be added
 * before Run, which blocks until Stop.
 */
#include "server/http/HttpServer.h"

// Asio 1.18's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/api/BackendCalls.h"
#include "server/http/BodyDecoding.h"
#include "server/http/ConnectionLimits.h"
#include "server/http/WorkLane.h"

namespace server::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A connection told to close is read from (and the bytes dropped) for this long after the
// answer, so that closing it with bytes unread does not reset the answer away at the client.
constexpr std::chrono::seconds DRAIN_TIME{2};
// Connections past a cap that are being told so at once; past this they are closed unanswered.
constexpr std::size_t MAX_REFUSING = 256;
// Admin connections are counted apart from the API's, so a full API listener does not lock
// operators out.
constexpr std::size_t ADMIN_CONNECTIONS = 64;
constexpr int PASSWORD_NICENESS = 10;

// Copies nothing: the view is valid for as long as the message it points into.
std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

std::size_t Cores() {
    // hardware_concurrency may answer 0 when the count is unknown.
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

// Only ASCII letters pass, so an operation name taken from a path holds no slash, dot, digit or
// percent escape.
bool ValidOperationName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Statuses without a case of their own, such as 400 and 431, share the InvalidRequest error and
// differ in status and message.
Answer Refusal(int status, const std::string& message) {
    switch (status) {
        case 413:
            return Service::ErrorAnswer(413, "BodyTooLarge", 1068, message);
        case 404:
            return Service::ErrorAnswer(404, "InvalidAPIEndpoint", 1131, message);
        default:
            return Service::ErrorAnswer(status, "InvalidRequest", 1071, message);
    }
}

// Each connection is a descriptor: the soft limit (often 1,024) is raised toward the hard one,
// as far as the caps need, so that the caps and not the limit decide who is refused.
void RaiseOpenFileLimit(std::size_t connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    // Room beyond the API's connections for admin ones, those being refused, and the process's
    // other descriptors: 10000 connections ask for 10000 + 64 + 256 + 256 = 10576.
    const rlim_t wanted = static_cast<rlim_t>(connections) + ADMIN_CONNECTIONS + MAX_REFUSING + 256;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) {
        return;
    }
    // With a hard limit of 4096 and 10576 wanted, the soft limit becomes 4096. A failure here is
    // not reported; the server runs on with the limit it has.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// The address as the connection-limit keys and the trusted-proxy list compare it: an IPv4
// address that reached an IPv6 socket as ::ffff:a.b.c.d is a.b.c.d.
asio::ip::address Plain(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    return address;
}

// The client address a trusted balancer put last in X-Forwarded-For: it appends the address it
// saw, after whatever the client itself sent, which is not believed. None when the last entry is
// not an IP address.
template <class Request>
std::optional<std::string> ForwardedClient(const Request& req) {
    std::string_view last;
    // The header may occur several times, so the loop runs to the end and keeps the last one.
    for (const auto& field : req) {
        if (beast::iequals(field.name_string(), "X-Forwarded-For")) {
            last = View(field.value());
        }
    }
    // The value "spoofed, real" leaves " real", which the loops below trim to "real". A value
    // without a comma is used whole.
    const auto comma = last.rfind(',');
    if (comma != std::string_view::npos) {
        last.remove_prefix(comma + 1);
    }
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) {
        last.remove_prefix(1);
    }
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) {
        last.remove_suffix(1);
    }
    beast::error_code ec;
    const auto address = asio::ip::make_address(std::string(last), ec);
    if (last.empty() || ec) {
        return std::nullopt;
    }
    // Written in the same normal form as a direct peer's address, so one client reads the same on
    // either way in.
    return Plain(address).to_string();
}

}  // namespace

// What every connection of one server shares.
struct Front {
    // The options are copied, but the service is held by reference and must outlive the server.
    Front(Service& s, const HttpOptions& o)
        : service(s),
          options(o),
          apiLimits(o.maxConnections, o.maxConnectionsPerAddress),
          adminLimits(ADMIN_CONNECTIONS, 0) {
        std::size_t threads = options.threads;
        // With 0 the count follows the machine: 4 cores give 32 threads (the floor), 16 cores give
        // 64.
        if (threads == 0) {
            threads = std::max<std::size_t>(32, 4 * Cores());
        }
        requests = std::make_unique<WorkLane>(threads, 0, 0, "quorvale-req");
        // Hashing yields the CPU to the other requests: a flood of sign-ins slows sign-ins.
        passwords = std::make_unique<WorkLane>(
            std::max<std::size_t>(1, service.GetSettings().parallelPasswordHashes),
            std::max<std::size_t>(1, options.passwordQueue), PASSWORD_NICENESS, "quorvale-pass");
        // Stored as Plain text, the form Open gives a session's peer, so that a string lookup is
        // enough. An entry that is not an IP address throws out of the server's constructor.
        for (const auto& proxy : options.trustedProxies) {
            beast::error_code ec;
            const auto address = asio::ip::make_address(proxy, ec);
            if (ec) {
                throw std::invalid_argument("not an IP address: " + proxy);
            }
            trustedProxies.insert(Plain(address).to_string());
        }
        // A random prefix per server object keeps request ids of different runs apart although the
        // counter restarts.
        std::random_device seed;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%08x", seed());
        idPrefix = prefix;
    }

    // Turns an exception into a 500, so a lane job still has an answer to post and its in-flight
    // count is given back once that is written.
    Answer Call(const Request& call) {
        try {
            return service.Handle(call);
        } catch (const std::exception&) {
            return Service::ErrorAnswer(500, "InternalServerError", 1110,
                                        "The server could not complete the request");
        }
    }

    std::string NewRequestId() {
        char id[40];
        // Gives ids like "0a1b2c3d-1f". The longest is 8 + 1 + 16 characters, well inside the
        // buffer; the counter is atomic because several I/O threads draw from it.
        std::snprintf(id, sizeof id, "%s-%llx", idPrefix.c_str(),
                      static_cast<unsigned long long>(++nextId));
        return id;
    }

    // Each call must be matched by one EndWork: after the answer is written, or at once when a
    // lane refuses the job.
    void BeginWork() { ++inFlight; }
    // A request handed to the store, until the store called back: the front is not torn down
    // before.
    void EndStoreCall() {
        if (--storeCalls == 0) {
            // Taking the mutex before notifying keeps the wake-up from falling between a waiter's
            // check of the count and its going to sleep.
            std::lock_guard lock(idleMutex);
            idle.notify_all();
        }
    }
    void EndWork() {
        if (--inFlight == 0) {
            // Locked for the same reason as in EndStoreCall; the waiter here is HttpServer::Stop.
            std::lock_guard lock(idleMutex);
            idle.notify_all();
        }
    }

    void Notify(ConnectionEvent event) const {
        if (options.observer.connection) {
            options.observer.connection(event);
        }
    }

    Service& service;
    HttpOptions options;
    ConnectionLimits apiLimits;
    ConnectionLimits adminLimits;
    std::unique_ptr<WorkLane> requests;
    std::unique_ptr<WorkLane> passwords;
    // The route maps have no lock: they are filled before Run and read from the I/O threads
    // afterwards.
    std::unordered_map<std::string, std::function<RouteAnswer()>> adminRoutes;
    std::unordered_map<std::string, std::function<RouteAnswer()>> apiRoutes;  // on both
    std::unordered_set<std::string> trustedProxies;
    // Set in the server's constructor when TLS is configured. TLS sessions are built from this one
    // context.
    std::optional<asio::ssl::context> tls;
    // Once true, answers go out with keep-alive off and connections are closed instead of waiting
    // for another request.
    std::atomic<bool> stopping{false};
    // Requests handed to a lane whose answer has not been written yet; a stop waits for them.
    std::atomic<std::size_t> inFlight{0};
    std::atomic<std::size_t> storeCalls{0};
    std::mutex idleMutex;
    std::condition_variable idle;
    // Sessions without a Place that are still being told so: raised in Open, lowered by the
    // session's destructor.
    std::atomic<std::size_t> refusing{0};
    std::string idPrefix;
    std::atomic<std::uint64_t> nextId{0};
};

namespace {

// One connection, from its accept to its close. All of its handlers run on the I/O thread that
// owns its socket; the lanes hand answers back by posting to that thread.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool TLS = !std::is_same_v<Stream, beast::tcp_stream>;

    // The peer is moved into peer_ first, and client_ and viaProxy_ read the member, so they rely
    // on it being declared before them. The buffer's maximum leaves 64 KiB beyond the header
    // limit.
    Session(Front& front, tcp::socket socket, std::optional<ConnectionLimits::Place> place,
            std::string peer, bool admin)
        : front_(front),
          stream_(MakeStream(front, std::move(socket))),
          place_(std::move(place)),
          peer_(std::move(peer)),
          client_(peer_),
          viaProxy_(front.trustedProxies.count(peer_) > 0),
          admin_(admin),
          buffer_(front.options.maxHeaderBytes + 64 * 1024) {
        front_.Notify(place_ ? ConnectionEvent::Opened : ConnectionEvent::Refused);
    }

    // Runs when the last pending handler lets go of the session. A refused connection reported
    // Refused at its start and gets no Closed event; it gives back its `refusing` count instead.
    ~Session() {
        if (place_) {
            front_.Notify(ConnectionEvent::Closed);
        } else {
            --front_.refusing;
        }
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Start() {
        if constexpr (TLS) {
            // A client that connects and never finishes the handshake is cut off by the same
            // timeout as a slow request.
            Lowest().expires_after(front_.options.requestTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        // Without a finished handshake there is no channel to send
                                        // an answer over.
                                        if (ec) {
                                            self->Lowest().close();
                                            return;
                                        }
                                        self->Begin();
                                    });
        } else {
            Begin();
        }
    }

private:
    static Stream MakeStream(Front& front, tcp::socket socket) {
        if constexpr (TLS) {
            // Open picks the TLS stream type only when front.tls holds a context, so the
            // dereference has something to point at.
            return Stream(std::move(socket), *front.tls);
        } else {
            return Stream(std::move(socket));
        }
    }

    // The TCP stream beneath any TLS layer, where timeouts are set and the socket is closed.
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

    void Begin() {
        if (place_) {
            WaitForRequest();
            return;
        }
        // Past a connection cap: told so at once, whatever it was about to ask.
        keepAlive_ = false;
        // No request was read, so hasRequest_ is still false and OnWritten records nothing; the
        // answer also carries no request id.
        Send(Service::ErrorAnswer(503, "ServiceUnavailable", 1123,
                                  "The server has too many connections; try again later",
                                  front_.options.retryAfterSeconds));
    }

    // A kept-alive connection waits for the first byte of its next request; a request already
    // received (pipelined) is read at once.
    void WaitForRequest() {
        if (front_.stopping) {
            GracefulClose();
            return;
        }
        if (buffer_.size() > 0) {
            BeginRequest();
            return;
        }
        if (buffer_.capacity() > 64 * 1024) {
            buffer_.shrink_to_fit();  // an idle connection keeps no large buffer
        }
        // The first bytes are read separately so that waiting for them has the idle timeout, and
        // so that the request's clock and id start only once something arrives.
        Lowest().expires_after(front_.options.idleTimeout);
        stream_.async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](
                                                           beast::error_code ec, std::size_t n) {
            // The client closed the connection or the idle time ran out: no request has begun, so
            // nothing is answered.
            if (ec) {
                self->Lowest().close();
                return;
            }
            self->buffer_.commit(n);
            self->BeginRequest();
        });
    }

    // Resets what the previous request on this connection left behind. keepAlive_ and client_ are
    // set later, in Dispatch.
    void BeginRequest() {
        hasRequest_ = true;
        started_ = Clock::now();
        requestId_ = front_.NewRequestId();
        operation_.clear();
        error_ = "";
        operatorRoute_ = false;
        // A parser reads a single message, so each request gets a new one.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(front_.options.maxHeaderBytes));
        parser_->body_limit(front_.options.maxBodyBytes);
        // One deadline covers the header, the interim answer and the body. It is not renewed as
        // bytes arrive, so a client trickling its request cannot stretch it.
        Lowest().expires_after(front_.options.requestTimeout);
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 [self = this->shared_from_this()](
                                     beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) {
            ReadFailed(ec);
            return;
        }
        const auto& req = parser_->get();
        // Bounds the number of fields, which the byte limit on the header alone would leave large
        // when they are tiny.
        if (static_cast<std::size_t>(std::distance(req.begin(), req.end())) >
            front_.options.maxHeaders) {
            Refuse(431, "The request has too many header fields");
            return;
        }
        // One length, told one way: anything else lets two readers see two requests.
        const std::size_t lengths = req.count(bhttp::field::content_length);
        if (lengths > 1 || (lengths == 1 && req.count(bhttp::field::transfer_encoding) > 0)) {
            Refuse(400, "The request's length is given more than once");
            return;
        }
        // Such a client holds its body back until told to go on. The checks above come first, so a
        // request refused there is not invited to send it.
        if (beast::iequals(req[bhttp::field::expect], "100-continue")) {
            // A member, because the write refers to the message until it completes.
            interim_.emplace(bhttp::status::continue_, req.version());
            bhttp::async_write(stream_, *interim_,
                               [self = this->shared_from_this()](beast::error_code e, std::size_t) {
                                   if (e) {
                                       self->Lowest().close();
                                       return;
                                   }
                                   self->ReadBody();
                               });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        // Goes on with the same parser and buffer, which may already hold the start of the body.
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) {
                                  self->ReadFailed(ec);
                                  return;
                              }
                              self->Dispatch();
                          });
    }

    void ReadFailed(beast::error_code ec) {
        if (ec == bhttp::error::body_limit) {
            // This and the other refusals here close the connection: part of the request may still
            // be unread, so the start of the next one is unknown.
            Refuse(413, "The request body is too large");
        } else if (ec == bhttp::error::header_limit) {
            Refuse(431, "The request's header is too large");
        } else if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
                   ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message) {
            // Only HTTP parse errors come here. A stream that ended early has the same category
            // but is excluded, as its client is no longer sending.
            Refuse(400, "The request could not be read");
        } else {
            // The client went away, or a time-out: nothing to answer to.
            Lowest().close();
        }
    }

    void Dispatch() {
        // The request has been read whole, so the time the service takes is not held against the
        // client. Write sets a new deadline for the answer.
        Lowest().expires_never();
        // `req` is local, and `target` and `path` below are views into it; whatever must outlast
        // Dispatch is copied or moved out.
        auto req = parser_->release();
        parser_.reset();
        // Follows the request's HTTP version and Connection header. A refusal or a stop can still
        // turn it off.
        keepAlive_ = req.keep_alive();
        // Set anew for each request, since one proxy connection may carry requests of several
        // clients.
        client_ = peer_;
        if (viaProxy_) {
            // The header is read only when the peer is a trusted proxy; without a usable entry the
            // proxy's own address stands in.
            client_ = ForwardedClient(req).value_or(peer_);
        }
        std::string_view target = View(req.target());
        // Drops the query: "/Client/GetTime?x=1" becomes "/Client/GetTime". Without a '?', find
        // gives npos and the whole target stays.
        std::string_view path = target.substr(0, target.find('?'));
        // The admin listener ends here: game operations cannot be reached through it.
        if (admin_) {
            DispatchRoute(front_.adminRoutes, req.method(), path);
            return;
        }
        if (front_.apiRoutes.count(std::string(path)) > 0) {
            DispatchRoute(front_.apiRoutes, req.method(), path);
            return;
        }
        constexpr std::string_view PREFIX = "/Client/";
        // The order of the two tests matters: a path shorter than the prefix fails the first, and
        // the second would throw on it. "/Client/" alone passes the first and fails on its empty
        // name.
        if (path.substr(0, PREFIX.size()) != PREFIX ||
            !ValidOperationName(path.substr(PREFIX.size()))) {
            Refuse(404, "No such endpoint", false);
            return;
        }
        operation_ = std::string(path.substr(PREFIX.size()));
        // Answered on the I/O thread without taking a lane, so it works even while the request
        // threads are busy. A POST of the same name takes the ordinary way below.
        if (req.method() == bhttp::verb::get && operation_ == "GetTime") {
            Send(front_.service.Reachability());
            return;
        }
        if (req.method() != bhttp::verb::post) {
            Refuse(404, "No such endpoint", false);
            return;
        }
        // The body is left empty here and filled by DecodeBody below.
        Request call{operation_, std::string(req[common::api::AUTHORIZATION_HEADER]), {}, client_};
        // The parser limited the bytes received; the same limit now applies to the inflated size.
        switch (DecodeBody(View(req[bhttp::field::content_encoding]), std::move(req.body()),
                           front_.options.maxBodyBytes, call.body)) {
            case BodyDecodeResult::Ok:
                break;
            case BodyDecodeResult::TooLarge:
                Refuse(413, "The request body is too large");
                return;
            case BodyDecodeResult::Malformed:
                // The request was read to its end, so the connection stays usable and is kept,
                // here and for an unknown encoding.
                Refuse(400, "The request body could not be decompressed", false);
                return;
            case BodyDecodeResult::UnknownEncoding:
                Refuse(400, "The request body's encoding is not supported", false);
                return;
        }
        const bool hashes = Service::HashesPassword(operation_);
        // Password hashing has its own threads, so a rush of sign-ins does not occupy those that
        // serve other requests.
        WorkLane& lane = hashes ? *front_.passwords : *front_.requests;
        // Counted before the hand-over, so that Stop does not find the count at zero while this
        // request is on its way.
        front_.BeginWork();
        // Hashing is not started here, as it would hold up every connection of this I/O thread.
        if (!hashes && StartHere(call)) {
            return;
        }
        ToLane(lane, std::move(call));
    }

    // A request whose only wait is its write is started here, on the I/O thread, and answered
    // from here once the store committed it: no request thread is taken or woken for it.
    bool StartHere(Request& call) {
        // Counted before Start, because the callback, which takes the count back, may run on
        // another thread before Start returns.
        ++front_.storeCalls;
        bool started = false;
        try {
            started = front_.service.Start(call, [self = this->shared_from_this(),
                                                  front = &front_](Service::Resume resume) mutable {
                // The connection is let go of before the front may be torn down.
                auto session = std::move(self);
                // The callback may come on a thread of the store, so it touches no session state
                // and only posts the rest to the session's I/O thread.
                asio::post(session->stream_.get_executor(),
                           [session, resume = std::move(resume)] { session->Resumed(resume); });
                session.reset();
                // Uses the captured pointer, as the session may be gone by now.
                front->EndStoreCall();
            });
        } catch (const std::exception&) {
            started = false;  // nothing was handed to the store
        }
        if (!started) {
            // When nothing was started the callback does not run, so its count is taken back here
            // and the caller sends the request to a lane.
            front_.EndStoreCall();
            return false;
        }
        // Not too late although the store may have called back already: Resumed was only posted to
        // this thread, which is still busy here.
        startedCall_ = std::move(call);
        return true;
    }

    // Runs on the I/O thread after the store is done, and finishes the request that StartHere
    // began. An exception becomes a 500 so that the client still gets an answer.
    void Resumed(const Service::Resume& resume) {
        std::optional<Answer> answer;
        try {
            answer = resume();
        } catch (const std::exception&) {
            answer = Service::ErrorAnswer(500, "InternalServerError", 1110,
                                          "The server could not complete the request");
        }
        if (!answer) {
            // Its write failed and took nothing: the request runs the ordinary way, which
            // answers its refusal or error.
            ToLane(*front_.requests, std::move(startedCall_));
            // The in-flight count taken in Dispatch is still held and passes on to the lane job.
            return;
        }
        // Set for an answer resumed from the store as well: it tells OnWritten that an EndWork is
        // owed.
        fromLane_ = true;
        Send(std::move(*answer));
    }

    // Runs the request on a lane; its work is already counted (BeginWork).
    void ToLane(WorkLane& lane, Request call) {
        // The job holds the session alive until its answer is posted, even if the client has gone
        // meanwhile.
        bool taken = lane.TrySubmit([self = this->shared_from_this(), call = std::move(call)] {
            Answer answer = self->front_.Call(call);
            // The stream is not safe to use from a lane thread, so the answer is written from the
            // session's own.
            asio::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
                self->fromLane_ = true;
                self->Send(std::move(answer));
            });
        });
        if (!taken) {
            // The job will not run, so its count is returned at once. fromLane_ stays false, and
            // OnWritten does not return it a second time.
            front_.EndWork();
            Send(Service::ErrorAnswer(503, "ServiceUnavailable", 1123,
                                      "The server is busy with other sign-ins; try again later",
                                      front_.options.retryAfterSeconds));
        }
    }

    void DispatchRoute(const std::unordered_map<std::string, std::function<RouteAnswer()>>& routes,
                       bhttp::verb method, std::string_view path) {
        // The whole path serves as the operation name in the request's record.
        operation_ = std::string(path);
        operatorRoute_ = true;
        auto route = routes.find(operation_);
        if (method != bhttp::verb::get || route == routes.end()) {
            Refuse(404, "No such endpoint", false);
            return;
        }
        front_.BeginWork();
        // The job takes a copy of the route's function and runs it on a request thread, so a slow
        // route does not block I/O.
        bool taken = front_.requests->TrySubmit([self = this->shared_from_this(),
                                                 run = route->second] {
            RouteAnswer answer;
            try {
                answer = run();
            } catch (const std::exception&) {
                answer = {500, "text/plain", "internal error\n"};
            }
            asio::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
                self->fromLane_ = true;
                // Goes to Write directly, since a route chooses its own content type and has no
                // service error name.
                self->Write(answer.status, answer.contentType, std::move(answer.body), 0);
            });
        });
        if (!taken) {
            // Gives back the count before closing; in this case the connection ends without an
            // answer.
            front_.EndWork();
            Lowest().close();
        }
    }

    // An answer that ends the connection (unless `close` is false: a well-formed request that
    // is merely refused keeps its connection).
    void Refuse(int status, const std::string& message, bool close = true) {
        if (close) {
            keepAlive_ = false;
        }
        Send(Refusal(status, message));
    }

    void Send(Answer answer) {
        error_ = answer.error;
        Write(answer.httpStatus, "application/json", std::move(answer.body),
              answer.retryAfterSeconds);
    }

    void Write(int status, const std::string& contentType, std::string body,
               std::int64_t retryAfter) {
        // Kept in a member because the write refers to it until OnWritten. A session writes one
        // answer at a time.
        response_.emplace();
        response_->version(11);
        response_->result(static_cast<unsigned>(status));
        response_->set(bhttp::field::content_type, contentType);
        // Empty on a connection refused at a cap, which never began a request.
        if (!requestId_.empty()) {
            response_->set("X-Request-Id", requestId_);
        }
        if (retryAfter > 0) {
            response_->set(bhttp::field::retry_after, std::to_string(retryAfter));
        }
        response_->body() = std::move(body);
        // During a stop this tells the client not to send another request on the connection.
        response_->keep_alive(keepAlive_ && !front_.stopping);
        // Derives Content-Length from the body, so it must come after the body is set.
        response_->prepare_payload();
        status_ = status;
        Lowest().expires_after(front_.options.writeTimeout);
        bhttp::async_write(stream_, *response_,
                           [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                               self->OnWritten(ec);
                           });
    }

    void OnWritten(beast::error_code ec) {
        // Recorded even when the write failed, and before EndWork, so the observer has the request
        // before Stop's wait can end on it.
        if (hasRequest_) {
            Record();
        }
        // The count is given back only now, after the write, so that Stop waits for answers to
        // leave and not just for them to be computed.
        if (fromLane_) {
            fromLane_ = false;
            front_.EndWork();
        }
        // Read before the reset below destroys the response. It also holds the effect of a stop
        // seen in Write.
        const bool keep = response_->keep_alive();
        response_.reset();
        if (ec) {
            Lowest().close();
        } else if (!keep) {
            GracefulClose();
        } else {
            WaitForRequest();
        }
    }

    void Record() {
        if (!front_.options.observer.request) {
            return;
        }
        RequestRecord record;
        record.operation = operation_;
        record.status = status_;
        // Measured from the request's first bytes to the end of the answer's write, so waiting in
        // a lane is included.
        record.latency =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_);
        record.requestId = requestId_;
        record.peer = client_;
        // An operator route reached through the API listener is marked as admin too.
        record.admin = admin_ || operatorRoute_;
        record.error = error_;
        front_.options.observer.request(record);
    }

    void GracefulClose() {
        // Set once for the whole close and not renewed by Drain, so a client that keeps sending
        // gains no time.
        Lowest().expires_after(DRAIN_TIME);
        if constexpr (TLS) {
            // Sends TLS's closing message and waits for the client's; the socket is closed whether
            // or not that succeeds.
            stream_.async_shutdown(
                [self = this->shared_from_this()](beast::error_code) { self->Lowest().close(); });
        } else {
            beast::error_code ignored;
            // Closes only the sending side: the client sees the end of the answer while Drain goes
            // on reading.
            Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
            buffer_.consume(buffer_.size());
            Drain();
        }
    }

    // Repeats until the client closes or the deadline passes; both arrive as an error.
    void Drain() {
        Lowest().async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](
                                                            beast::error_code ec, std::size_t n) {
            if (ec) {
                self->Lowest().close();
                return;
            }
            // Committed and consumed at once, so the buffer stays empty however much arrives.
            self->buffer_.commit(n);
            self->buffer_.consume(n);
            self->Drain();
        });
    }

    Front& front_;
    Stream stream_;
    std::optional<ConnectionLimits::Place> place_;  // none: refused past a cap
    std::string peer_;                              // the connection's address
    std::string client_;  // the current request's player: peer_, or a trusted proxy's word
    bool viaProxy_;
    bool admin_;
    // May hold bytes past the current request; WaitForRequest starts the next one from them.
    beast::flat_buffer buffer_;
    // Engaged from BeginRequest until Dispatch takes the message out.
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::optional<bhttp::response<bhttp::empty_body>> interim_;
    std::optional<bhttp::response<bhttp::string_body>> response_;
    bool keepAlive_ = true;
    // The answer being written owes the front an EndWork.
    bool fromLane_ = false;
    bool hasRequest_ = false;
    Clock::time_point started_;
    Request startedCall_;  // a request started on the I/O thread, until it is answered
    std::string requestId_;
    std::string operation_;
    int status_ = 0;
    bool operatorRoute_ = false;  // an admin route, on either listener
    const char* error_ = "";      // of the answer being written: Service error names are literals
};

struct Listener {
    Listener(asio::io_context& context, bool isAdmin)
        : acceptor(context), retry(context), admin(isAdmin) {}
    tcp::acceptor acceptor;
    asio::steady_timer retry;  // after a failed accept (out of descriptors)
    bool admin;
};

}  // namespace

struct HttpServer::Impl {
    Impl(Service& service, const HttpOptions& options) : front(service, options) {
        std::size_t io = options.ioThreads;
        if (io == 0) {
            // A quarter of the cores, from 2 to 8: 4 cores give 2 threads, 16 give 4, 64 give 8.
            io = std::clamp<std::size_t>(Cores() / 4, 2, 8);
        }
        for (std::size_t i = 0; i < io; ++i) {
            // The hint of 1 promises that a single thread runs each context, which is also why
            // sessions need no locks.
            contexts.push_back(std::make_unique<asio::io_context>(1));
            // Keeps run() from returning while a context has no connection to serve.
            guards.push_back(asio::make_work_guard(*contexts.back()));
        }
    }

    ~Impl() {
        // Jobs still queued hold connections, whose sockets belong to the contexts.
        front.requests->Stop();
        front.passwords->Stop();
        {
            // The store calls back on requests it was handed, which post to the contexts.
            std::unique_lock lock(front.idleMutex);
            front.idle.wait(lock, [this] { return front.storeCalls == 0; });
        }
        // Listeners and guards refer to the contexts and go first. Destroying the contexts then
        // drops pending handlers and with them the remaining sessions, whose destructors still use
        // `front`.
        listeners.clear();
        guards.clear();
        contexts.clear();
    }

    int Listen(const std::string& host, int port, bool admin) {
        try {
            auto listener = std::make_unique<Listener>(*contexts.front(), admin);
            // The host must be an IP address; a name is not resolved and ends in the error below.
            tcp::endpoint endpoint(asio::ip::make_address(host), static_cast<unsigned short>(port));
            listener->acceptor.open(endpoint.protocol());
            // Set before bind, so that a restarted server can take the port while old connections
            // linger in TIME_WAIT.
            listener->acceptor.set_option(tcp::acceptor::reuse_address(true));
            listener->acceptor.bind(endpoint);
            listener->acceptor.listen(asio::socket_base::max_listen_connections);
            // With port 0 the system picks a free port, and this is how the caller learns which.
            int bound = listener->acceptor.local_endpoint().port();
            listeners.push_back(std::move(listener));
            return bound;
        } catch (const std::exception&) {
            throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
        }
    }

    // Runs on the first context's thread, so nextContext needs no lock. Connections go round in
    // turn: with three contexts 0, 1, 2, 0 and so on.
    void Accept(Listener& listener) {
        asio::io_context& owner = *contexts[nextContext++ % contexts.size()];
        listener.acceptor.async_accept(
            owner, [this, &listener](beast::error_code ec, tcp::socket socket) {
                // The listener was closed, so no further accept is started.
                if (ec == asio::error::operation_aborted || !listener.acceptor.is_open()) {
                    return;
                }
                if (ec) {
                    // Out of descriptors, an immediate retry would fail again at once and spin;
                    // the pause gives connections time to close.
                    listener.retry.expires_after(std::chrono::milliseconds(50));
                    listener.retry.async_wait([this, &listener](beast::error_code e) {
                        if (!e) {
                            Accept(listener);
                        }
                    });
                    return;
                }
                Open(std::move(socket), listener.admin);
                Accept(listener);
            });
    }

    void Open(tcp::socket socket, bool admin) {
        beast::error_code ec;
        auto peer = socket.remote_endpoint(ec);
        // The client has already gone; returning closes the socket before anything was counted.
        if (ec) {
            return;
        }
        // Sends small answers without waiting to gather more data. An error is ignored, as the
        // connection works without it.
        socket.set_option(tcp::no_delay(true), ec);
        std::string key;
        const auto address = Plain(peer.address());
        if (address.is_v4()) {
            auto bytes = address.to_v4().to_bytes();
            key = ConnectionLimits::AddressKey(bytes.data(), bytes.size());
        } else {
            auto bytes = address.to_v6().to_bytes();
            key = ConnectionLimits::AddressKey(bytes.data(), bytes.size());
        }
        // The admin limits have no cap per address, just the total.
        auto place = (admin ? front.adminLimits : front.apiLimits).TryOpen(key);
        if (!place) {
            // Check and increment need not be one step: only this thread raises the count, and
            // others merely lower it.
            if (front.refusing >= MAX_REFUSING) {
                // Reported here because no Session is made that would do it.
                front.Notify(ConnectionEvent::Refused);
                return;  // closed unanswered: the socket goes out of scope
            }
            ++front.refusing;
        }
        // Taken before the socket is moved into the session.
        auto executor = socket.get_executor();
        // The admin listener speaks plain HTTP even when TLS is configured.
        const bool tls = front.tls.has_value() && !admin;
        if (tls) {
            auto session = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                front, std::move(socket), std::move(place), address.to_string(), admin);
            // Open runs on the accepting thread; posting moves the session's start to the thread
            // that owns its socket.
            asio::post(executor, [session] { session->Start(); });
        } else {
            auto session = std::make_shared<Session<beast::tcp_stream>>(
                front, std::move(socket), std::move(place), address.to_string(), admin);
            asio::post(executor, [session] { session->Start(); });
        }
    }

    // Must run on the first context's thread or while no context runs, as the acceptors are not
    // safe to share between threads. Cancelling the timer keeps a waiting retry from accepting
    // again.
    void CloseListeners() {
        for (auto& listener : listeners) {
            beast::error_code ignored;
            listener->acceptor.close(ignored);
            listener->retry.cancel();
        }
    }

    // Declared first and so destroyed last: sessions released with the contexts still refer to it.
    Front front;
    std::vector<std::unique_ptr<asio::io_context>> contexts;  // one per I/O thread
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::size_t nextContext = 0;
    // Orders Stop against Run's start: either Run sees the stop and never serves, or Stop
    // knows the contexts are (about to be) running.
    std::mutex runMutex;
    bool stopRequested = false;
    bool running = false;
};

HttpServer::HttpServer(Service& service, const HttpOptions& options)
    : impl_(std::make_unique<Impl>(service, options)) {
    // Without a cap there is no number to derive the limit from, so room for 65536 connections is
    // asked for.
    RaiseOpenFileLimit(options.maxConnections == 0 ? 65536 : options.maxConnections);
    // Either file name turns TLS on, so a half-filled setting does not quietly serve plain HTTP.
    if (!options.tlsCertFile.empty() || !options.tlsKeyFile.empty()) {
        try {
            auto& tls = impl_->front.tls.emplace(asio::ssl::context::tls_server);
            // With these versions switched off, TLS 1.2 is the oldest a client can use.
            tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
            tls.use_certificate_chain_file(options.tlsCertFile);
            tls.use_private_key_file(options.tlsKeyFile, asio::ssl::context::pem);
        } catch (const std::exception&) {
            throw std::runtime_error("cannot load the TLS certificate or key");
        }
    }
}

// Stop does not wait for Run to return, so the thread in Run must be done before the server is
// destroyed.
HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Bind(const std::string& host, int port) {
    return impl_->Listen(host, port, false);
}

int HttpServer::BindAdmin(const std::string& host, int port) {
    return impl_->Listen(host, port, true);
}

void HttpServer::AddAdminRoute(const std::string& path, std::function<RouteAnswer()> route,
                               bool alsoOnApi) {
    if (alsoOnApi) {
        // Copied first, since the line below moves the function away. Adding a path again replaces
        // its route.
        impl_->front.apiRoutes[path] = route;
    }
    impl_->front.adminRoutes[path] = std::move(route);
}

void HttpServer::Run() {
    {
        std::lock_guard lock(impl_->runMutex);
        // Stop came first: the listeners are closed and nothing is served.
        if (impl_->stopRequested) {
            impl_->CloseListeners();
            return;
        }
        impl_->running = true;
    }
    for (auto& listener : impl_->listeners) {
        // Posted so that all accepting happens on the first context's thread.
        asio::post(*impl_->contexts.front(), [this, l = listener.get()] { impl_->Accept(*l); });
    }
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread runs context 0 itself.
    for (std::size_t i = 1; i < impl_->contexts.size(); ++i) {
        threads.emplace_back([context = impl_->contexts[i].get()] {
            pthread_setname_np(pthread_self(), "quorvale-io");
            context->run();
        });
    }
    // The process keeps its own name: only a thread of its own takes the I/O threads' name.
    if (static_cast<pid_t>(::syscall(SYS_gettid)) != ::getpid()) {
        pthread_setname_np(pthread_self(), "quorvale-io");
    }
    // Blocks here until Stop stops the context.
    impl_->contexts.front()->run();
    for (auto& t : threads) {
        t.join();
    }
    // Comes after the I/O threads have ended, so no session can submit more work.
    impl_->front.requests->Stop();
    impl_->front.passwords->Stop();
}

// Must not be called from an I/O thread: it would block the very writes it waits for. A second
// call returns without waiting for the first.
void HttpServer::Stop() {
    {
        std::lock_guard lock(impl_->runMutex);
        if (impl_->stopRequested) {
            return;
        }
        impl_->stopRequested = true;
        // Run has not begun serving; it will see stopRequested and return at once.
        if (!impl_->running) {
            impl_->CloseListeners();
            return;
        }
    }
    Front& front = impl_->front;
    // Set before the wait, so that connections finishing an answer close instead of taking a new
    // request.
    front.stopping = true;
    asio::post(*impl_->contexts.front(), [this] { impl_->CloseListeners(); });
    // Requests the service is running are answered before the I/O stops.
    {
        std::unique_lock lock(front.idleMutex);
        // Waits at most 10 seconds, so one stuck request cannot hold up the stop for good; what is
        // unfinished by then goes unanswered.
        front.idle.wait_for(lock, std::chrono::seconds(10), [&] { return front.inFlight == 0; });
    }
    for (auto& context : impl_->contexts) {
        context->stop();
    }
}

}  // namespace server::http
