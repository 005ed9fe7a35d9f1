#include "server/http/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "common/api/BackendCalls.h"

namespace server::http {

struct HttpServer::Impl {
    Impl(Service& s, const HttpOptions& o) : service(s), options(o) {}
    Service& service;
    HttpOptions options;
    std::unique_ptr<httplib::Server> server;
    int listenSocket = -1;
    // The library's stop() only ends a loop that is already running; a stop that comes
    // before (a signal right after start-up) would be lost and Run would serve for ever.
    // `runMutex` orders Stop against Run's start: either Run sees the request and never
    // listens, or Stop knows the loop is on its way and waits for it to begin.
    std::mutex runMutex;
    bool stopRequested = false;
    bool loopEntered = false;
    std::atomic<bool> loopEnded{false};

    // The admin listener: plain HTTP, GET routes only, served beside the API's loop.
    std::unique_ptr<httplib::Server> admin;
    int adminSocket = -1;
    std::unordered_map<std::string, std::function<RouteAnswer()>> adminRoutes;
    std::thread adminThread;
    std::atomic<bool> adminEnded{false};

    std::string idPrefix;
    std::atomic<std::uint64_t> nextId{0};
    std::string NewRequestId() {
        char id[40];
        std::snprintf(id, sizeof id, "%s-%llx", idPrefix.c_str(),
                      static_cast<unsigned long long>(++nextId));
        return id;
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// What the observer is told of the request this thread is serving: the library runs a request
// from its routing to its logger on one thread.
struct Current {
    Clock::time_point started;
    std::string requestId;
    const char* error = "";
    bool routed = false;
};
thread_local Current current;

void Send(httplib::Response& res, const Answer& answer) {
    res.status = answer.httpStatus;
    res.set_content(answer.body, "application/json");
    current.error = answer.error;
}

// Each task of the library's pool is one connection, served until it closes.
class ObservedPool final : public httplib::TaskQueue {
public:
    ObservedPool(std::size_t threads, std::function<void(ConnectionEvent)> observer)
        : pool_(threads), observer_(std::move(observer)) {}
    void enqueue(std::function<void()> fn) override {
        pool_.enqueue([this, fn = std::move(fn)] {
            observer_(ConnectionEvent::Opened);
            fn();
            observer_(ConnectionEvent::Closed);
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    httplib::ThreadPool pool_;
    std::function<void(ConnectionEvent)> observer_;
};

void Observe(const HttpObserver& observer, const httplib::Request& req,
             const httplib::Response& res, bool admin) {
    if (!observer.request) {
        return;
    }
    std::string_view path = req.path;
    std::string_view operation;
    if (admin) {
        operation = path;
    } else if (path.starts_with("/Client/")) {
        operation = path.substr(8);
    }
    RequestRecord record;
    record.operation = operation;
    record.status = res.status;
    record.latency =
        current.routed
            ? std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - current.started)
            : std::chrono::microseconds(0);
    record.requestId = current.requestId;
    record.peer = req.remote_addr;
    record.admin = admin;
    record.error = current.error;
    observer.request(record);
    current.routed = false;
}

}  // namespace

HttpServer::HttpServer(Service& service, const HttpOptions& options)
    : impl_(std::make_unique<Impl>(service, options)) {
    if (!options.tlsCertFile.empty() || !options.tlsKeyFile.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(options.tlsCertFile.c_str(),
                                                        options.tlsKeyFile.c_str());
        if (!tls->is_valid()) {
            throw std::runtime_error("cannot load the TLS certificate or key");
        }
        impl_->server = std::move(tls);
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    auto& svr = *impl_->server;
    std::size_t threads = options.threads;
    if (threads == 0) {
        threads = std::max<std::size_t>(32, 2 * std::thread::hardware_concurrency());
    }
    if (options.observer.connection) {
        svr.new_task_queue = [threads, observer = options.observer.connection] {
            return new ObservedPool(threads, observer);
        };
    } else {
        svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    }
    std::random_device seed;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08x", static_cast<unsigned>(seed()));
    impl_->idPrefix = prefix;
    svr.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        current.started = Clock::now();
        current.requestId = impl_->NewRequestId();
        current.error = "";
        current.routed = true;
        res.set_header("X-Request-Id", current.requestId);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    svr.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        Observe(impl_->options.observer, req, res, false);
    });
    svr.set_payload_max_length(options.maxBodyBytes);
    // The library listens with a backlog of 5, which drops connections of any burst of clients
    // (16 at once already lose some); the socket is kept to listen again with a real backlog.
    svr.set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        impl_->listenSocket = sock;
    });
    svr.set_keep_alive_max_count(100000);
    svr.set_tcp_nodelay(true);

    svr.Post(R"(/Client/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
        Request call{req.matches[1].str(), req.get_header_value(common::api::AUTHORIZATION_HEADER),
                     req.body};
        Send(res, impl_->service.Handle(call));
    });
    // A plain GET of the time endpoint is the clients' reachability probe; it needs no ticket.
    svr.Get("/Client/GetTime", [this](const httplib::Request&, httplib::Response& res) {
        Send(res, impl_->service.Reachability());
    });
    // Every refusal the library makes itself (unknown path, wrong method, body too large,
    // unreadable request) gets the envelope too; answers of ours already carry it.
    svr.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                  httplib::Response& res) {
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        switch (res.status) {
            case 413:
                Send(res, Service::ErrorAnswer(413, "BodyTooLarge", 1068,
                                               "The request body is too large"));
                break;
            case 404:
            case 405:
                Send(res,
                     Service::ErrorAnswer(404, "InvalidAPIEndpoint", 1131, "No such endpoint"));
                break;
            default:
                Send(res, Service::ErrorAnswer(res.status >= 500 ? res.status : 400,
                                               "InvalidRequest", 1071, "The request is invalid"));
                break;
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    svr.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Send(res, Service::ErrorAnswer(500, "InternalServerError", 1110,
                                           "The server could not complete the request"));
        });
}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::BindAdmin(const std::string& host, int port) {
    auto admin = std::make_unique<httplib::Server>();
    admin->new_task_queue = [] { return new httplib::ThreadPool(4); };
    admin->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        impl_->adminSocket = sock;
    });
    admin->set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        current.started = Clock::now();
        current.requestId = impl_->NewRequestId();
        current.error = "";
        current.routed = true;
        res.set_header("X-Request-Id", current.requestId);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    admin->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        auto route = impl_->adminRoutes.find(req.path);
        if (route == impl_->adminRoutes.end()) {
            Send(res, Service::ErrorAnswer(404, "InvalidAPIEndpoint", 1131, "No such endpoint"));
            return;
        }
        RouteAnswer answer = route->second();
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
    });
    admin->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        Observe(impl_->options.observer, req, res, true);
    });
    bool bound = false;
    if (port == 0) {
        port = admin->bind_to_any_port(host);
        bound = port > 0;
    } else {
        bound = admin->bind_to_port(host, port);
    }
    if (!bound) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    impl_->admin = std::move(admin);
    return port;
}

void HttpServer::AddAdminRoute(const std::string& path, std::function<RouteAnswer()> route) {
    impl_->adminRoutes[path] = std::move(route);
}

int HttpServer::Bind(const std::string& host, int port) {
    bool bound = false;
    if (port == 0) {
        port = impl_->server->bind_to_any_port(host);
        bound = port > 0;
    } else {
        bound = impl_->server->bind_to_port(host, port);
    }
    if (!bound || ::listen(impl_->listenSocket, SOMAXCONN) != 0) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    return port;
}

void HttpServer::Run() {
    {
        std::lock_guard lock(impl_->runMutex);
        if (impl_->stopRequested) {
            // Stopped before serving: the library never takes the socket over, so it is
            // closed here, as its own stop() would have done.
            if (impl_->listenSocket >= 0) {
                ::close(impl_->listenSocket);
                impl_->listenSocket = -1;
            }
            if (impl_->adminSocket >= 0) {
                ::close(impl_->adminSocket);
                impl_->adminSocket = -1;
            }
            return;
        }
        impl_->loopEntered = true;
        if (impl_->admin) {
            impl_->adminThread = std::thread([this] {
                impl_->admin->listen_after_bind();
                impl_->adminEnded = true;
            });
        }
    }
    impl_->server->listen_after_bind();
    impl_->loopEnded = true;
    if (impl_->admin) {
        // As for the API's loop: a stop before the admin loop runs would be lost.
        while (!impl_->admin->is_running() && !impl_->adminEnded) {
            std::this_thread::yield();
        }
        impl_->admin->stop();
        impl_->adminThread.join();
    }
}

void HttpServer::Stop() {
    if (!impl_->server) {
        return;
    }
    {
        std::lock_guard lock(impl_->runMutex);
        impl_->stopRequested = true;
        if (!impl_->loopEntered) {
            return;  // Run will not start serving
        }
    }
    // Run is entering the loop: only a few instructions stand between it and the point
    // where the library's stop() takes effect.
    while (!impl_->server->is_running() && !impl_->loopEnded) {
        std::this_thread::yield();
    }
    impl_->server->stop();
}

}  // namespace server::http
