// server_load: how many game saves per second the backend takes through its HTTP front, at 1
// to 1,024 kept-alive connections, against each HTTP library's own ceiling measured in the same
// run (a bare server of that library answering a fixed body): the event-driven front on
// Boost.Beast, and the earlier cpp-httplib front (bench/server/HttplibFront) on the same
// service and database. Then two hostile scenarios on each front: a player's saves beside 500
// idle and 33 one-byte-a-second connections, and beside a 40-connection flood of password
// resets at the production Argon2id cost. Every phase is bounded in count and time.
//
// A save is what the game sends at each inventory change: UpdateUserData of the record (4 KiB
// here) and ExecuteCloudScript "SendToServerPlayerInventory" with the balances.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/server/BareServers.h"
#include "bench/server/HttplibFront.h"
#include "bench/server/LoadClient.h"
#include "server/Service.h"
#include "server/crypto/Secrets.h"
#include "server/http/HttpServer.h"
#include "server/store/SqliteStore.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A front serving the service on its own thread, from Start to Stop.
struct Front {
    virtual ~Front() = default;
    // Returns the port that clients connect to. A front can be started again after Stop, on a new
    // port, which is how one object serves several phases.
    virtual int Start() = 0;
    virtual void Stop() = 0;
};

// Holds the service by reference and the options by value; the server itself exists only between
// Start and Stop, so each phase begins with fresh connections and threads while the service's data
// carries over.
struct BeastFront : Front {
    BeastFront(server::Service& s, server::http::HttpOptions o) : service(s), options(o) {}
    int Start() override {
        http = std::make_unique<server::http::HttpServer>(service, options);
        // Port 0 lets the system pick a free one. Binding before the thread starts means the port
        // is known when Start returns, without waiting for Run.
        int port = http->Bind("127.0.0.1", 0);
        thread = std::thread([this] { http->Run(); });
        return port;
    }
    void Stop() override {
        // The order matters: Stop ends Run, the join waits for the thread to leave it, and only
        // then is the server that the thread was using destroyed.
        http->Stop();
        thread.join();
        http.reset();
    }
    server::Service& service;
    server::http::HttpOptions options;
    std::unique_ptr<server::http::HttpServer> http;
    std::thread thread;
};

// The same life cycle as BeastFront, so that measurements can swap one front for the other over
// the same service.
struct OldFront : Front {
    OldFront(server::Service& s, std::size_t t) : service(s), threads(t) {}
    int Start() override {
        // The middle argument caps a request body at 256 KiB, far above a save's 4 KiB record with
        // its JSON around it.
        http = std::make_unique<bench::HttplibFront>(service, 256 * 1024, threads);
        int port = http->Bind("127.0.0.1", 0);
        thread = std::thread([this] { http->Run(); });
        return port;
    }
    void Stop() override {
        http->Stop();
        thread.join();
        http.reset();
    }
    server::Service& service;
    std::size_t threads;
    std::unique_ptr<bench::HttplibFront> http;
    std::thread thread;
};

// User and system time of the whole process, all threads together. Server and clients share the
// process, so callers take the difference of two readings and ServerCpuPerOp subtracts the
// clients' part.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The server's CPU per operation: the process's over the phase less its client threads'.
double ServerCpuPerOp(const bench::PhaseResult& r, double processCpuSeconds) {
    // With 10 s for the process, 4 s of it in client threads, and 20,000 operations, this gives
    // 300 microseconds. Work spent on failed operations is spread over the successful ones; with
    // none of those the result is 0 rather than a division by zero.
    return r.operations > 0
               ? (processCpuSeconds - r.clientCpuSeconds) * 1e6 / static_cast<double>(r.operations)
               : 0.0;
}

void Print(const char* name, int connections, const bench::PhaseResult& r, double cpuSeconds) {
    std::printf(
        "%-24s %5d conns %8zu ops %9.1f ops/s  p50 %7.2f  p99 %7.2f  max %8.2f ms  "
        "server cpu %6.1f us/op  failures %zu\n",
        name, connections, r.operations, r.PerSecond(), r.p50Ms, r.p99Ms, r.maxMs,
        ServerCpuPerOp(r, cpuSeconds), r.failures);
    // Shows each phase's line as soon as it is done, even when the output goes to a pipe or a
    // file.
    std::fflush(stdout);
}

// Ends background load: a pacing wait that a stop cuts short.
class StopSignal {
public:
    void Stop() {
        {
            // The flag changes under the mutex, so a waiter that has just found it unset cannot
            // miss the notification before it falls asleep.
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
    }
    // True when the whole pause went by, false once stopped. The predicate is tested before
    // sleeping too, so a Stop that came earlier returns at once, and a spurious wake-up goes back
    // to waiting.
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

}  // namespace

// Runs the phases in an order that later ones depend on: sign-ins fill the tickets, one real save
// supplies the bare server's answers, the SQL run gives the store's own rate, then come the levels
// and the scenarios. The fronts take turns, and one service and one database last through the
// whole run.
int main(int argc, char** argv) {
    CLI::App app("Backend service load generator (loopback, bounded)");
    std::vector<int> levels = {1, 16, 64, 256, 1024};
    int savesPerLevel = 20000;
    std::size_t dbConnections = 16;
    std::size_t threads = 0;
    std::size_t ioThreads = 0;
    bool fullSync = false;
    bool scenarios = true;
    bool old = true;
    app.add_option("--levels", levels, "Connection counts to run");
    app.add_option("--saves", savesPerLevel, "Saves per level (split over its connections)");
    app.add_option("--db-connections", dbConnections, "SQLite connections of the server's pool");
    app.add_option("--threads", threads, "Request threads of the fronts (0: their default)");
    app.add_option("--io-threads", ioThreads, "I/O threads of the event-driven front (0: auto)");
    app.add_flag("--full-sync", fullSync, "fsync every commit");
    // The leading exclamation mark makes CLI11 store false when the flag is given, so the
    // scenarios run by default.
    app.add_flag("!--no-scenarios", scenarios, "Skip the slow-client and hashing-flood runs");
    app.add_flag("!--no-old", old, "Skip the earlier cpp-httplib front");
    CLI11_PARSE(app, argc, argv);

    std::random_device seed;
    // The random suffix keeps runs apart, each with a database of its own.
    auto folder =
        std::filesystem::temp_directory_path() / ("quorvale-server-load-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    server::store::SqliteOptions storeOptions;
    storeOptions.path = (folder / "load.db").string();
    storeOptions.connections = dbConnections;
    storeOptions.fullSync = fullSync;
    server::store::SqliteStore store(storeOptions);
    server::Settings settings;  // production password cost and per-account limits
    // Every client here is 127.0.0.1, and a player saves without pause: the limits per address
    // (the 1,040 sign-ins alone are past the accounts per address) and the events per player
    // are off.
    for (server::limits::RateLimit* off :
         {&settings.limits.passwordSignInsPerAddress, &settings.limits.registrationsPerAddress,
          &settings.limits.accountsCreatedPerAddress, &settings.limits.recoveryMailsPerAddress,
          &settings.limits.resetsPerAddress, &settings.limits.eventsPerPlayerMinute,
          &settings.limits.eventsPerPlayerDay}) {
        off->count = 0;
    }
    server::Service service(store, settings);

    server::http::HttpOptions options;
    options.threads = threads;
    options.ioThreads = ioThreads;
    // Leaves room for the highest default level, 1,024, and for a scenario's 500 idle, 33 slow and
    // one saving connection.
    options.maxConnections = 20000;
    options.maxConnectionsPerAddress = 0;  // every client here is 127.0.0.1
    BeastFront beast(service, options);
    OldFront httplibFront(service, threads);

    std::printf("server_load: %u cores, %zu db connections, sync %s, %d saves per level\n",
                std::thread::hardware_concurrency(), dbConnections, fullSync ? "FULL" : "NORMAL",
                savesPerLevel);

    // Connection k saves as the player of tickets[k], so there must be at least as many players as
    // the largest level has connections: --levels 2000 signs in 2,000.
    const int players = std::max(1040, *std::max_element(levels.begin(), levels.end()));
    std::vector<std::string> tickets(players);
    {
        int port = beast.Start();
        // Sixteen connections share the sign-ins, with the share rounded up: 1,040 players make 65
        // each, 1,050 make 66.
        bench::RunPhase(port, 16, (players + 15) / 16, [&](bench::LoadConnection& c, int k, int i) {
            // Connection 3 at its turn 10 signs in player 3 * 65 + 10 = 205. No two threads get
            // the same n, so each writes its own element of tickets without a lock.
            int n = k * ((players + 15) / 16) + i;
            // The rounding can overshoot: 1,050 players give 16 * 66 = 1,056 turns, and the last
            // six have nothing to do and count as successes.
            if (n >= players) {
                return true;
            }
            json body = {{"TitleId", "QRV1"},
                         {"CustomId", "load-" + std::to_string(n)},
                         {"CreateAccount", true}};
            std::string answer;
            if (c.Exchange(bench::PostRequest("LoginWithCustomID", body.dump(), ""), &answer) !=
                200) {
                return false;
            }
            tickets[n] = json::parse(answer)["data"]["SessionTicket"];
            return true;
        });
        beast.Stop();
    }
    // A failed sign-in leaves its ticket empty, and this is where that is noticed: the phase's own
    // result is not kept.
    if (std::any_of(tickets.begin(), tickets.end(), [](const auto& t) { return t.empty(); })) {
        std::fprintf(stderr, "server_load: a player could not sign in\n");
        return 1;
    }

    std::string record(4096, 'r');
    // One operation is two requests, so a save's latency covers both, and building their JSON as
    // well. If the first fails, the second is not sent and the save counts as failed.
    auto save = [&](bench::LoadConnection& c, int k, int i) {
        // A copy, since all client threads share the record. The first letter changes with i (turn
        // 27 writes 'b'), so that successive saves on a connection do not send identical data.
        std::string data = record;
        data[0] = static_cast<char>('a' + i % 26);
        json update = {{"Data", {{"SaveData", data}}}};
        json inventory = {{"FunctionName", "SendToServerPlayerInventory"},
                          {"FunctionParameter",
                           {{"quorvaleDollar", 1000 + i}, {"diceRolls", i % 50}, {"rides", 1}}},
                          {"GeneratePlayStreamEvent", true}};
        return c.Exchange(bench::PostRequest("UpdateUserData", update.dump(), tickets[k])) == 200 &&
               c.Exchange(bench::PostRequest("ExecuteCloudScript", inventory.dump(), tickets[k])) ==
                   200;
    };
    // What the service answers a save's two requests, for the bare server to answer alike.
    std::map<std::string, std::string> saveAnswers;
    {
        int port = beast.Start();
        bench::LoadConnection connection(port, std::chrono::seconds(10));
        const std::string update = json{{"Data", {{"SaveData", record}}}}.dump();
        const std::string inventory = json{
            {"FunctionName", "SendToServerPlayerInventory"},
            {"FunctionParameter", {{"quorvaleDollar", 1000}, {"diceRolls", 0}, {"rides", 1}}},
            {"GeneratePlayStreamEvent",
             true}}.dump();
        std::string answer;
        if (connection.Exchange(bench::PostRequest("UpdateUserData", update, tickets[0]),
                                &answer) != 200) {
            std::fprintf(stderr, "server_load: a save failed\n");
            return 1;
        }
        saveAnswers["/Client/UpdateUserData"] = answer;
        if (connection.Exchange(bench::PostRequest("ExecuteCloudScript", inventory, tickets[0]),
                                &answer) != 200) {
            std::fprintf(stderr, "server_load: a save failed\n");
            return 1;
        }
        saveAnswers["/Client/ExecuteCloudScript"] = answer;
        beast.Stop();
    }
    // Built once and only read by the clients, so the bare phases time the exchange without any
    // JSON work. The ticket gives the request the same X-Authorization header that a save's
    // requests carry.
    const std::string fixed = bench::PostRequest("GetTime", "{}", "bare");
    auto bareRequest = [&](bench::LoadConnection& c, int, int) { return c.Exchange(fixed) == 200; };

    // The save's own statements through the store, no HTTP and no JSON, SQL_BATCH saves to a
    // write on one thread: the two session look-ups, the record, the data version, the
    // balances read and written, the play-stream event.
    constexpr int SQL_BATCH = 64;
    // Sessions are looked up by the ticket's hash. Hashing ahead of the clock keeps that work out
    // of the SQL figure.
    std::vector<std::string> ticketHashes;
    for (const auto& ticket : tickets) {
        ticketHashes.push_back(server::crypto::HashSecret(ticket));
    }
    double rawSqlPerSecond = 0;
    {
        // Whole batches only: 20,000 saves make 312 batches, or 19,968 saves. Fewer than 64 still
        // make one batch.
        const int batches = std::max(1, savesPerLevel / SQL_BATCH);
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        const auto begin = Clock::now();
        for (int b = 0; b < batches; ++b) {
            store.Write([&](server::store::Transaction& tx) {
                for (int j = 0; j < SQL_BATCH; ++j) {
                    // Walks through the players and wraps around: with 1,040 of them, batch 16
                    // reaches player 1,039 at j = 15 and player 0 at j = 16.
                    const int k = (b * SQL_BATCH + j) % players;
                    auto player = tx.SessionPlayer(ticketHashes[k], now);
                    if (!player) {
                        throw std::runtime_error("no session");
                    }
                    std::string data = record;
                    data[0] = static_cast<char>('a' + j % 26);
                    tx.SetUserData(*player, "SaveData", {data, now, "Private"});
                    tx.BumpUserDataVersion(*player);
                    // Looked up again on purpose: a save is two requests, and each has to find its
                    // session by itself.
                    player = tx.SessionPlayer(ticketHashes[k], now);
                    // Read as the function reads it, to check the growth.
                    static_cast<void>(tx.ReportedBalances(*player));
                    tx.SetReportedBalances(*player, {1000 + j, j % 50, 1}, now);
                    tx.InsertEvent({0, *player, "player_executed_cloudscript",
                                    R"({"FunctionName":"SendToServerPlayerInventory"})", now});
                }
            });
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        // Saves, not statements, per second: 19,968 saves in 2 s give 9,984. Every level below is
        // compared with this one figure.
        rawSqlPerSecond = batches * SQL_BATCH / seconds;
        std::printf("save's SQL, %d a write        %8d ops %9.1f ops/s (one thread, no HTTP)\n",
                    SQL_BATCH, batches * SQL_BATCH, rawSqlPerSecond);
    }

    for (int connections : levels) {
        // Splits the saves evenly and drops the remainder: at 1,024 connections each makes 19, or
        // 19,456 in all. The floor of 5 keeps some work per connection when the level is high and
        // the total small.
        const int perConnection = std::max(5, savesPerLevel / connections);
        // Takes starting and stopping as callables because the bare servers and the fronts have no
        // common base here. The CPU readings enclose just the phase, so neither the server's start
        // nor its shutdown is charged to the operations. The phase keeps RunPhase's default
        // deadline of 60 s, so a slow server may complete fewer than count operations per
        // connection.
        auto measure = [&](const char* name, auto start, auto stop, auto& operation, int count) {
            int port = start();
            double cpu = CpuSeconds();
            auto result = bench::RunPhase(port, connections, count, operation);
            const double process = CpuSeconds() - cpu;
            Print(name, connections, result, process);
            stop();
            return std::make_pair(result, ServerCpuPerOp(result, process));
        };
        auto bareB = bench::MakeBareBeast(ioThreads);
        // Twice the count, because a save is two requests: both phases then put the same number of
        // requests on the wire.
        auto [beastBare, beastBareCpu] = measure(
            "bare Beast (requests)", [&] { return bareB->Start(); }, [&] { bareB->Stop(); },
            bareRequest, 2 * perConnection);
        // The bare server answering a save's own two requests (the same bodies, headers and
        // keep-alive) with the service's own answers: a save over it compares like with like.
        auto bareS = bench::MakeBareBeast(ioThreads, saveAnswers);
        auto [bareSaves, bareSaveCpu] = measure(
            "bare Beast (save's requests)", [&] { return bareS->Start(); }, [&] { bareS->Stop(); },
            save, perConnection);
        auto [beastSaves, beastSaveCpu] = measure(
            "Beast front (saves)", [&] { return beast.Start(); }, [&] { beast.Stop(); }, save,
            perConnection);
        // With 40,000 bare requests/s and 10,000 saves/s, the ratio over bare requests is 0.250
        // and its doubled form, request against request, 0.500. The last CPU figure is halved
        // likewise: 120 us a save against 30 us a bare request prints 2.00.
        std::printf(
            "  Beast front: saves/s over the bare server's answered saves/s %.3f, over bare "
            "requests/s %.3f (x2 requests: %.3f), over the save's SQL %.3f\n"
            "  server CPU per save over the bare server's per save (its two requests) %.2f; per "
            "request (half a save) over a bare GetTime request %.2f\n",
            beastSaves.PerSecond() / bareSaves.PerSecond(),
            beastSaves.PerSecond() / beastBare.PerSecond(),
            2 * beastSaves.PerSecond() / beastBare.PerSecond(),
            beastSaves.PerSecond() / rawSqlPerSecond, beastSaveCpu / bareSaveCpu,
            beastSaveCpu / (2 * beastBareCpu));
        if (old) {
            auto bareH = bench::MakeBareHttplib(threads);
            auto [httplibBare, httplibBareCpu] = measure(
                "bare httplib (requests)", [&] { return bareH->Start(); }, [&] { bareH->Stop(); },
                bareRequest, 2 * perConnection);
            auto [httplibSaves, httplibSaveCpu] = measure(
                "httplib front (saves)", [&] { return httplibFront.Start(); },
                [&] { httplibFront.Stop(); }, save, perConnection);
            // Unlike the Beast lines, these two figures set a whole save against one bare request.
            // A front whose requests cost just what bare ones do would show about 0.5 for the rate
            // and 2 for the CPU.
            std::printf(
                "  httplib front: saves/s over bare requests/s %.3f, server CPU per save over a "
                "bare request %.2f; Beast front over httplib front: %.2fx saves/s\n",
                httplibSaves.PerSecond() / httplibBare.PerSecond(), httplibSaveCpu / httplibBareCpu,
                httplibSaves.PerSecond() > 0 ? beastSaves.PerSecond() / httplibSaves.PerSecond()
                                             : 0.0);
        }
    }

    if (scenarios) {
        // The pointers do not own the fronts. Each front goes through both scenarios before the
        // next one starts.
        std::vector<std::pair<const char*, Front*>> fronts = {{"Beast front", &beast}};
        if (old) {
            fronts.push_back({"httplib front", &httplibFront});
        }
        for (auto& [name, front] : fronts) {
            // A player's saves beside 500 idle connections and 33 that trickle a byte a second.
            int port = front->Start();
            StopSignal stop;
            std::vector<std::unique_ptr<bench::LoadConnection>> idle;
            std::vector<std::thread> background;
            for (int i = 0; i < 500; ++i) {
                // The port is captured by value because the variable is assigned again for the
                // second scenario; the stop signal is shared by reference, so the threads must be
                // joined before it goes out of scope.
                background.emplace_back([&, port] {
                    bench::LoadConnection connection(port, std::chrono::seconds(30));
                    connection.Send("");  // connected, and silent
                    // Sixty seconds outlast the half-second lead and the 20 s phase, so the
                    // connection normally stays open until the stop comes; its destructor then
                    // closes it.
                    stop.WaitFor(std::chrono::seconds(60));
                });
            }
            for (int i = 0; i < 33; ++i) {
                background.emplace_back([&, port] {
                    bench::LoadConnection connection(port, std::chrono::seconds(30));
                    const std::string request = bench::PostRequest("GetTime", "{}", tickets[0]);
                    // The request is over a hundred bytes long, so at one a second it is still
                    // incomplete when the 20 s phase ends. The thread leaves early if a send
                    // fails, as it does once the server has dropped the connection.
                    for (std::size_t at = 0; at < request.size(); ++at) {
                        if (!connection.Send(request.substr(at, 1)) ||
                            !stop.WaitFor(std::chrono::seconds(1))) {
                            return;
                        }
                    }
                });
            }
            // Gives the background connections time to be established, so that the saves are
            // measured beside them from the start.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            double cpu = CpuSeconds();
            auto slow = bench::RunPhase(port, 1, 1000, save, std::chrono::seconds(20));
            std::string label = std::string(name) + " +idle+slow";
            // Only the phase's own client threads are subtracted from the CPU time; what the
            // background threads use stays in the figure per save.
            Print(label.c_str(), 1, slow, CpuSeconds() - cpu);
            // The signal comes before the joins, or they would wait out the pauses. The front
            // stops last here, after the background clients have closed their connections.
            stop.Stop();
            for (auto& t : background) {
                t.join();
            }
            front->Stop();

            // Saves at 16 connections beside 40 connections of bogus password resets.
            port = front->Start();
            StopSignal floodStop;
            std::atomic<int> refused{0};
            std::atomic<int> hashed{0};
            std::vector<std::thread> flood;
            for (int i = 0; i < 40; ++i) {
                flood.emplace_back([&, port] {
                    bench::LoadConnection connection(port, std::chrono::seconds(30));
                    const std::string reset = bench::PostRequest(
                        "ResetPassword", R"({"Token":"bogus","Password":"guessing-on"})", "");
                    while (!floodStop.Stopped()) {
                        int status = connection.Exchange(reset);
                        // A 503 is counted as turned away and any other answered status as hashed.
                        // A 0 means that the connection failed: it enters neither count, and the
                        // next Exchange connects again.
                        if (status == 503) {
                            ++refused;
                        } else if (status != 0) {
                            ++hashed;
                        }
                    }
                });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            cpu = CpuSeconds();
            // Up to 3,200 saves by the players 0 to 15, while the resets compete for the same
            // server. The resets' hashing is server work too, so it is part of the CPU per save
            // printed here.
            auto flooded = bench::RunPhase(port, 16, 200, save, std::chrono::seconds(20));
            label = std::string(name) + " +hash flood";
            Print(label.c_str(), 16, flooded, CpuSeconds() - cpu);
            // Set before the front stops: a thread whose exchange then fails finds the flag and
            // ends, where otherwise it would keep trying to reconnect. Stopping the front before
            // the joins also spares a thread blocked on an answer its 30 s timeout.
            floodStop.Stop();
            front->Stop();  // the flood's connections fail and their threads end
            for (auto& t : flood) {
                t.join();
            }
            // Read after the joins, so both counts are final.
            std::printf("  flood: %d resets hashed, %d told to try later\n", hashed.load(),
                        refused.load());
        }
    }

    // Each front has been stopped by now, so no request can still reach the database in this
    // folder.
    std::filesystem::remove_all(folder);
    return 0;
}
