// The web client's bounds against real loopback servers: an answer too large, an answer that
// trickles in, and the answers that stay within both.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

// A server that answers every connection with the head of a 70-byte answer and then one byte
// every 50 ms: each read finishes well inside any time-out, the whole answer takes 3.5 s.
class TricklingServer {
public:
    TricklingServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname below writes the chosen port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        port_ = ntohs(address.sin_port);
        // The thread starts last, once the socket listens and the port is stored, because Serve
        // uses fd_ at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TricklingServer() {
        // The order matters: the flag ends a running trickle after at most one more sleep,
        // shutdown wakes an accept that is still waiting, and only then can join return.
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    void Serve() {
        // One accept per server object: the thread serves a single client and ends.
        const int client = ::accept(fd_, nullptr, nullptr);
        // This is the way out when the destructor shuts the socket down before a client came.
        if (client < 0) {
            return;
        }
        char request[4096];
        (void)::recv(client, request, sizeof request, 0);
        // The promised length matches the 70 single bytes sent below, so a client that waited long
        // enough would get a complete answer.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 70\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        for (int i = 0; i < 70 && !stopping_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // MSG_NOSIGNAL makes sending to a client that hung up return an error instead of
            // raising SIGPIPE, so the loop simply ends once the client has given up.
            if (::send(client, "x", 1, MSG_NOSIGNAL) != 1) {
                break;
            }
        }
        ::close(client);
    }

    int fd_;
    int port_ = 0;
    // Atomic because the destructor writes it while the serving thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The request body is a decimal number and the answer is that many letters, so a test
        // picks the size of the answer by what it posts.
        server.Post("/sized", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.body), 'a'), "text/plain");
        });
        // Binding happens before the thread starts, so the port is known when the test body builds
        // its address.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        // stop() has no effect on a server that is not running yet; called too early, it would
        // leave the thread listening and join would hang.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
        server.stop();
        thread.join();
    }
    std::string Base(int p) { return "http://127.0.0.1:" + std::to_string(p); }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    ManualClock clock;
    Engine engine{clock};
};

TEST_F(HttpClientTest, AnswersAboveTheSizeBoundAreDroppedAndTheNextRequestStillWorks) {
    HttpClient client(engine.dispatcher(), Base(port), 10.0, 1000);
    struct Case {
        int bytes;
        bool delivered;
    };
    // The bound is inclusive: 1000 bytes pass and 1001 do not. The small answer at the end shows
    // that the same client recovers after two drops.
    for (const Case c :
         {Case{1000, true}, Case{1001, false}, Case{5'000'000, false}, Case{10, true}}) {
        HttpResponse response = client.PostNow("/sized", std::to_string(c.bytes), {});
        EXPECT_EQ(response.reachedServer(), c.delivered) << c.bytes;
        if (c.delivered) {
            EXPECT_EQ(response.body.size(), static_cast<std::size_t>(c.bytes));
        } else {
            EXPECT_TRUE(response.body.empty());
            EXPECT_NE(response.error.find("larger than 1000"), std::string::npos) << response.error;
        }
    }
    // The asynchronous path keeps the connection: a dropped answer does not spoil the next.
    std::vector<HttpResponse> answers;
    for (int bytes : {2000, 20}) {
        client.Post("/sized", std::to_string(bytes), {},
                    [&](HttpResponse r) { answers.push_back(std::move(r)); });
    }
    // The limit is taken from real time, because the manual clock moves only when the loop steps
    // it and says nothing about how long the network takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answers.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        // Answers reach the callbacks through the engine's dispatcher, so the engine has to be
        // stepped while waiting.
        engine.StepFrames(clock, 1);
        std::this_thread::yield();
    }
    ASSERT_EQ(answers.size(), 2u);
    // The answers are expected in the order of the posts: first the dropped 2000 bytes, then the
    // 20 that fit.
    EXPECT_FALSE(answers[0].reachedServer());
    EXPECT_EQ(answers[1].body, std::string(20, 'a'));
}

TEST_F(HttpClientTest, AnAnswerThatTricklesInIsCutOffAtTheDeadline) {
    // Declared before the client, so the server outlives it.
    TricklingServer trickle;
    // After 0.5 s only about 10 of the 70 bytes have come. Single reads keep succeeding, so
    // nothing but a limit on the whole request can end this one.
    HttpClient client(engine.dispatcher(), Base(trickle.port()), 0.5);
    HttpResponse response = client.PostNow("/Client/GetTime", "{}", {});
    EXPECT_FALSE(response.reachedServer());
    EXPECT_NE(response.error.find("within"), std::string::npos) << response.error;
}

}  // namespace
}  // namespace engine
