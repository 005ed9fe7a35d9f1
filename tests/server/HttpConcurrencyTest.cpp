// The HTTP front under clients that hold connections: slow and idle ones, hundreds of
// kept-alive players, a flood of password hashing. A normal player's saves keep their latency
// through each. The bounds are generous (a loaded machine, sanitizers); bench/server measures
// the real figures.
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

// Far above a save's time on an idle machine (a few milliseconds), far below what a front that
// gives a thread to each connection showed under the same load (seconds).
constexpr double SAVE_P99_BOUND_MS = 250;
// Under a hashing flood, each Argon2id hash maps and unmaps 64 MiB; with the address
// sanitizer's allocator lock that stalls every allocating thread of the process for a while.
// A front whose request threads wait for hashing slots kept saves waiting for seconds each.
constexpr double FLOOD_SAVE_P99_BOUND_MS = 2000;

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
    EXPECT_LT(P99(latencies), SAVE_P99_BOUND_MS) << "max " << latencies.back() << " ms";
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
                auto answer = connection.Read(std::chrono::seconds(20));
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
    // Every connection is open and kept alive; a player who was not among them signs in.
    auto begin = Clock::now();
    Player newcomer = SignInCustom("newcomer");
    const double signInMs = Millis(Clock::now() - begin).count();
    EXPECT_FALSE(newcomer.ticket.empty());
    for (auto& t : clients) {
        t.join();
    }
    EXPECT_EQ(answered, CLIENTS * ROUNDS);
    std::sort(latencies.begin(), latencies.end());
    EXPECT_LT(P99(latencies), SAVE_P99_BOUND_MS) << "max " << latencies.back() << " ms";
    EXPECT_LT(signInMs, 2000);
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
    auto latencies = Saves(p, 100);
    stop.Stop();
    for (auto& t : flood) {
        t.join();
    }
    EXPECT_LT(P99(latencies), FLOOD_SAVE_P99_BOUND_MS)
        << "p50 " << latencies[latencies.size() / 2] << " ms, " << refused << " refused, " << hashed
        << " hashed";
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
