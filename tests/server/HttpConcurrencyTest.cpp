// The HTTP front under clients that hold connections: slow and idle ones, hundreds of
// kept-alive players, a flood of password hashing. A normal player's every save is answered
// through each, within a client's deadline. A front that gives a thread to each connection
// failed these by tens of seconds (saves stalled 90 s behind trickling clients, a newcomer got no
// answer in 20 s); the deadlines are far above a loaded, sanitized machine's latencies, so what
// fails here is a stall, not a slow machine. bench/server measures the latencies themselves;
// each test records its p99 as a property.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/server/RawHttp.h"
#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// How long a player's client waits for one answer before it counts the request as lost.
constexpr auto ANSWER_DEADLINE = std::chrono::seconds(10);

// Ends background load when the test is done: a pacing wait that a stop cuts short.
class StopSignal {
public:
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
    }
    // False once stopped.
    bool WaitFor(std::chrono::milliseconds pause) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, pause, [this] { return stopped_; });
    }
    bool Stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

class HttpConcurrencyTest : public ServerFixture {
protected:
    // `count` saves as the game sends them (the record, then the balances) on one kept-alive
    // connection; answers each save's latency in milliseconds, sorted.
    std::vector<double> Saves(const Player& p, int count) {
        httplib::Client client("127.0.0.1", port_);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(ANSWER_DEADLINE);
        httplib::Headers headers{{"X-Authorization", p.ticket}};
        std::string record(4096, 'r');
        std::vector<double> latencies;
        for (int i = 0; i < count; ++i) {
            record[0] = static_cast<char>('a' + i % 26);
            const std::string data = json{{"Data", {{"SaveData", record}}}}.dump();
            const std::string inventory =
                json{{"FunctionName", "SendToServerPlayerInventory"},
                     {"FunctionParameter", {{"quorvaleDollar", 100 + i}, {"diceRolls", 5}}}}
                    .dump();
            auto begin = Clock::now();
            auto saved = client.Post("/Client/UpdateUserData", headers, data, "application/json");
            auto reported =
                client.Post("/Client/ExecuteCloudScript", headers, inventory, "application/json");
            latencies.push_back(Millis(Clock::now() - begin).count());
            EXPECT_TRUE(saved && saved->status == 200 && reported && reported->status == 200)
                << "save " << i;
        }
        std::sort(latencies.begin(), latencies.end());
        return latencies;
    }

    static double P99(const std::vector<double>& sorted) {
        return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    }

    // Keeps the run's figures beside its result (ctest's XML output), for comparison over time.
    static void RecordLatencies(const std::vector<double>& sorted) {
        ::testing::Test::RecordProperty("p99_ms", std::to_string(P99(sorted)));
        ::testing::Test::RecordProperty("max_ms",
                                        std::to_string(sorted.empty() ? 0 : sorted.back()));
    }
};

TEST_F(HttpConcurrencyTest, SlowAndIdleClientsDoNotDelayANormalPlayersSaves) {
    http::HttpOptions options;
    options.maxConnectionsPerAddress = 0;  // every client here shares 127.0.0.1
    RestartFront(options);
    Player p = SignInCustom("normal");
    Player slow = SignInCustom("slow");

    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 500; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port_));
        ASSERT_TRUE(idle.back()->Connected());
    }
    // Thirty-three clients each trickle a request, one byte a second.
    StopSignal stop;
    std::vector<std::thread> trickles;
    for (int i = 0; i < 33; ++i) {
        trickles.emplace_back([&] {
            RawConnection connection(port_);
            const std::string request = PostText("GetTime", "{}", slow.ticket);
            for (std::size_t at = 0; at < request.size() && connection.Send(request.substr(at, 1));
                 ++at) {
                if (!stop.WaitFor(std::chrono::seconds(1))) {
                    return;
                }
            }
        });
    }
    auto latencies = Saves(p, 200);
    stop.Stop();
    for (auto& t : trickles) {
        t.join();
    }
    EXPECT_EQ(latencies.size(), 200u);
    RecordLatencies(latencies);
}

TEST_F(HttpConcurrencyTest, TwoHundredKeptAliveClientsAreServedWhileANewOneSignsIn) {
    Player p = SignInCustom("crowd");
    constexpr int CLIENTS = 200;
    constexpr int ROUNDS = 3;
    std::atomic<int> answered{0};
    std::mutex latencyMutex;
    std::vector<double> latencies;
    std::atomic<int> ready{0};
    StopSignal stop;
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&] {
            RawConnection connection(port_);
            ++ready;
            for (int round = 0; round < ROUNDS; ++round) {
                auto begin = Clock::now();
                connection.Send(PostText("GetTime", "{}", p.ticket));
                auto answer = connection.Read(ANSWER_DEADLINE);
                double ms = Millis(Clock::now() - begin).count();
                if (answer && answer->status == 200) {
                    ++answered;
                }
                {
                    std::lock_guard lock(latencyMutex);
                    latencies.push_back(ms);
                }
                if (!stop.WaitFor(std::chrono::seconds(1))) {
                    break;
                }
            }
        });
    }
    while (ready < CLIENTS) {
        std::this_thread::yield();
    }
    // Every connection is open and kept alive; a player who was not among them signs in, and is
    // answered while the crowd still holds its connections (its rounds are a second apart).
    auto begin = Clock::now();
    Player newcomer = SignInCustom("newcomer");
    const double signInMs = Millis(Clock::now() - begin).count();
    const int answeredAtSignIn = answered;
    EXPECT_FALSE(newcomer.ticket.empty());
    EXPECT_LT(answeredAtSignIn, CLIENTS * ROUNDS) << "the newcomer waited for the crowd to leave";
    for (auto& t : clients) {
        t.join();
    }
    EXPECT_EQ(answered, CLIENTS * ROUNDS);
    std::sort(latencies.begin(), latencies.end());
    RecordLatencies(latencies);
    RecordProperty("sign_in_ms", std::to_string(signInMs));
}

TEST_F(HttpConcurrencyTest, AFloodOfPasswordHashingIsToldToWaitAndSavesGoOn) {
    // The production hashing cost (64 MiB, tens of milliseconds) over the same database.
    Settings settings;
    settings.clock = [this] { return now_.load(); };
    Service hashing(*store_, settings);
    http::HttpOptions options;
    options.passwordQueue = 8;
    options.retryAfterSeconds = 3;
    http_->Stop();
    serving_.join();
    http_ = std::make_unique<http::HttpServer>(hashing, options);
    port_ = http_->Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { http_->Run(); });
    Player p = SignInCustom("saver");

    StopSignal stop;
    std::atomic<int> refused{0};
    std::atomic<int> refusedWithoutRetry{0};
    std::atomic<int> hashed{0};
    std::vector<std::thread> flood;
    for (int c = 0; c < 40; ++c) {
        flood.emplace_back([&] {
            RawConnection connection(port_);
            const std::string reset =
                PostText("ResetPassword", R"({"Token":"bogus","Password":"guessing-on"})");
            while (!stop.Stopped()) {
                if (!connection.Send(reset)) {
                    return;
                }
                auto answer = connection.Read(std::chrono::seconds(30));
                if (!answer) {
                    return;
                }
                if (answer->status == 503) {
                    ++refused;
                    json body = json::parse(answer->body, nullptr, false);
                    if (answer->Header("retry-after") != "3" ||
                        body.value("error", "") != "ServiceUnavailable" ||
                        body.value("retryAfterSeconds", 0) != 3) {
                        ++refusedWithoutRetry;
                    }
                } else {
                    ++hashed;
                }
            }
        });
    }
    // The flood is under way before the saves start.
    while (refused == 0 && hashed == 0) {
        std::this_thread::yield();
    }
    auto latencies = Saves(p, 40);
    stop.Stop();
    for (auto& t : flood) {
        t.join();
    }
    EXPECT_EQ(latencies.size(), 40u);
    RecordLatencies(latencies);
    EXPECT_GT(refused, 0);
    EXPECT_GT(hashed, 0);
    EXPECT_EQ(refusedWithoutRetry, 0);
    // Stopped here: the front must not outlive the service it serves.
    http_->Stop();
    serving_.join();
    http_ = std::make_unique<http::HttpServer>(*service_, http::HttpOptions{});
    port_ = http_->Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { http_->Run(); });
}

}  // namespace
}  // namespace server::test
