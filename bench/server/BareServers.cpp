/*
 * Answers HTTP requests on loopback with canned JSON, through two different libraries behind one
 * interface. The cpp-httplib server hands connections to a thread pool, while the Beast server
 * spreads them over several I/O contexts with one thread each, where a connection alternates
 * between reading and writing. Start binds a port the system picks and returns once clients can
 * connect to it. Stop ends the serving loops and joins their threads.
 */
#include "bench/server/BareServers.h"

// Asio 1.18's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>
#include <vector>

namespace bench {
namespace {

constexpr const char* FIXED_BODY = R"({"code":200,"status":"OK","data":{}})";

class BareHttplib : public BareServer {
public:
    explicit BareHttplib(std::size_t threads) {
        if (threads == 0) {
            // With 8 cores this gives 32 threads, with 24 cores 48; an unknown core count is
            // reported as 0 and also ends at 32.
            threads = std::max<std::size_t>(32, 2 * std::thread::hardware_concurrency());
        }
        server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server_.set_keep_alive_max_count(100000);
        server_.set_tcp_nodelay(true);
        // This callback replaces the library's default socket options, so address reuse is set by
        // hand. It also keeps the descriptor, which Start needs to listen again.
        server_.set_socket_options([this](int sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            socket_ = sock;
        });
        server_.Post(R"(/Client/([A-Za-z]+))", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(FIXED_BODY, "application/json");
        });
    }
    int Start() override {
        // Binding runs the socket callback, so `socket_` is valid for the second listen, which
        // raises the backlog before any connection is accepted.
        int port = server_.bind_to_any_port("127.0.0.1");
        ::listen(socket_, SOMAXCONN);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The library's stop() only acts on a running loop, so Start waits here; otherwise an
        // early Stop could be lost and its join would hang.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
        return port;
    }
    void Stop() override {
        server_.stop();
        thread_.join();
    }

private:
    httplib::Server server_;
    int socket_ = -1;
    std::thread thread_;
};

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

using Answers = std::map<std::string, std::string>;

// As long as the front's request ids ("%08x-%llx" of a random prefix and a count).
constexpr const char* REQUEST_ID = "5eb63bbb-1f40a";

// Each pending operation's handler holds a shared_ptr to the connection. When a handler returns
// without starting another operation, the last reference goes and the socket closes.
class BeastConnection : public std::enable_shared_from_this<BeastConnection> {
public:
    BeastConnection(tcp::socket socket, const Answers& answers)
        : stream_(std::move(socket)), answers_(answers) {}
    void Read() {
        // Fields and body of the previous request must not leak into the next. `buffer_` is kept,
        // since it may already hold bytes of a following request.
        request_ = {};
        bhttp::async_read(stream_, buffer_, request_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) {
                                  return;
                              }
                              self->Write();
                          });
    }

private:
    void Write() {
        response_ = {};
        response_.version(11);
        response_.result(bhttp::status::ok);
        response_.set(bhttp::field::content_type, "application/json");
        // The match is on the whole target, so a query string makes a path miss and get the fixed
        // body.
        auto answer = answers_.find(std::string(request_.target()));
        if (answer == answers_.end()) {
            response_.body() = FIXED_BODY;
        } else {
            response_.set("X-Request-Id", REQUEST_ID);
            response_.body() = answer->second;
        }
        response_.keep_alive(request_.keep_alive());
        // The content length is taken from the body, so this comes after the body is set.
        response_.prepare_payload();
        bhttp::async_write(stream_, response_,
                           [self = shared_from_this()](beast::error_code ec, std::size_t) {
                               if (!ec) {
                                   self->Read();
                               }
                           });
    }
    beast::tcp_stream stream_;
    const Answers& answers_;
    beast::flat_buffer buffer_;
    bhttp::request<bhttp::string_body> request_;
    bhttp::response<bhttp::string_body> response_;
};

class BareBeast : public BareServer {
public:
    BareBeast(std::size_t ioThreads, Answers answers) : answers_(std::move(answers)) {
        if (ioThreads == 0) {
            // A quarter of the cores, held between 2 and 8: 4 cores give 2, 16 give 4, 64 give 8.
            ioThreads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 4, 2, 8);
        }
        for (std::size_t i = 0; i < ioThreads; ++i) {
            contexts_.push_back(std::make_unique<asio::io_context>(1));
            // Without a guard, run() would return at once on a context that has no connection yet.
            guards_.push_back(asio::make_work_guard(*contexts_.back()));
        }
        acceptor_ = std::make_unique<tcp::acceptor>(*contexts_.front());
    }
    int Start() override {
        tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_->open(endpoint.protocol());
        acceptor_->set_option(tcp::acceptor::reuse_address(true));
        acceptor_->bind(endpoint);
        acceptor_->listen(asio::socket_base::max_listen_connections);
        Accept();
        for (auto& context : contexts_) {
            threads_.emplace_back([c = context.get()] { c->run(); });
        }
        return acceptor_->local_endpoint().port();
    }
    void Stop() override {
        for (auto& context : contexts_) {
            context->stop();
        }
        for (auto& t : threads_) {
            t.join();
        }
    }

private:
    void Accept() {
        // Sockets are dealt out in turn: with 3 contexts, connections go to 0, 1, 2, 0. The
        // handler itself runs on the acceptor's context, so `next_` needs no lock.
        acceptor_->async_accept(*contexts_[next_++ % contexts_.size()], [this](beast::error_code ec,
                                                                               tcp::socket socket) {
            if (ec) {
                return;
            }
            socket.set_option(tcp::no_delay(true), ec);
            // Taken before the socket is moved from. The first read is posted there so that the
            // connection is only touched by its own context's thread.
            auto owner = socket.get_executor();
            auto connection = std::make_shared<BeastConnection>(std::move(socket), answers_);
            asio::post(owner, [connection] { connection->Read(); });
            Accept();
        });
    }
    // Declared first and so destroyed last: connections still held by handlers in the contexts
    // refer to it.
    Answers answers_;
    std::vector<std::unique_ptr<asio::io_context>> contexts_;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
    std::unique_ptr<tcp::acceptor> acceptor_;
    std::vector<std::thread> threads_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<BareServer> MakeBareHttplib(std::size_t threads) {
    return std::make_unique<BareHttplib>(threads);
}

std::unique_ptr<BareServer> MakeBareBeast(std::size_t ioThreads, Answers answers) {
    return std::make_unique<BareBeast>(ioThreads, std::move(answers));
}

}  // namespace bench
