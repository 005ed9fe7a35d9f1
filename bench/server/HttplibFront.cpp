#include "bench/server/HttplibFront.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bench {

using server::Answer;
using server::Request;
using server::Service;

struct HttplibFront::Impl {
    explicit Impl(Service& s) : service(s) {}
    Service& service;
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
};

namespace {

void Send(httplib::Response& res, const Answer& answer) {
    res.status = answer.httpStatus;
    res.set_content(answer.body, "application/json");
}

}  // namespace

HttplibFront::HttplibFront(Service& service, std::size_t maxBodyBytes, std::size_t threads)
    : impl_(std::make_unique<Impl>(service)) {
    impl_->server = std::make_unique<httplib::Server>();
    auto& svr = *impl_->server;
    if (threads == 0) {
        threads = std::max<std::size_t>(32, 2 * std::thread::hardware_concurrency());
    }
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    svr.set_payload_max_length(maxBodyBytes);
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
        Request call{req.matches[1].str(), req.get_header_value("X-Authorization"), req.body};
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

HttplibFront::~HttplibFront() {
    Stop();
}

int HttplibFront::Bind(const std::string& host, int port) {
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

void HttplibFront::Run() {
    {
        std::lock_guard lock(impl_->runMutex);
        if (impl_->stopRequested) {
            // Stopped before serving: the library never takes the socket over, so it is
            // closed here, as its own stop() would have done.
            if (impl_->listenSocket >= 0) {
                ::close(impl_->listenSocket);
                impl_->listenSocket = -1;
            }
            return;
        }
        impl_->loopEntered = true;
    }
    impl_->server->listen_after_bind();
    impl_->loopEnded = true;
}

void HttplibFront::Stop() {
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

}  // namespace bench
