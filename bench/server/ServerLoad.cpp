// server_load: how many game saves per second the backend service takes, against GetTime (the
// cheapest authenticated call) on the same server in the same run, and how fast registration
// and sign-in go (bounded by Argon2id by design). Every phase runs a fixed number of requests
// over N keep-alive connections on loopback and then stops.
//
// A save is what the game sends at each inventory change: UpdateUserData of the record (4 KiB
// here) and ExecuteCloudScript "SendToServerPlayerInventory" with the balances.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/store/SqliteStore.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Operations include the failed ones. The seconds are wall time for the whole phase, while the
// percentiles are times of single operations; since connections run in parallel, the rate is not
// simply the inverse of the latency.
struct PhaseResult {
    std::size_t operations = 0;
    std::size_t failures = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double PerSecond() const { return seconds > 0 ? static_cast<double>(operations) / seconds : 0; }
};

// Runs `perConnection` operations on each of `connections` threads, each with its own client;
// one operation may be several requests and answers false on a failure.
template <typename Operation>
PhaseResult RunPhase(int port, int connections, int perConnection, Operation operation) {
    // Each thread appends only to its own inner vector and the outer one is not resized while they
    // run, so no lock is needed. The failure count is shared by all threads and therefore atomic.
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<std::size_t> failures{0};
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int c = 0; c < connections; ++c) {
        // The index is captured by value because the loop goes on changing c. The rest is captured
        // by reference, which holds because every thread is joined before this function returns.
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // Sends small requests at once instead of letting the system hold them back to merge
            // them, which would distort the latencies.
            client.set_tcp_nodelay(true);
            latencies[c].reserve(perConnection);
            for (int i = 0; i < perConnection; ++i) {
                auto begin = Clock::now();
                // A failed operation is still timed and counted, so a phase ends with connections
                // * perConnection latencies.
                if (!operation(client, c, i)) {
                    ++failures;
                }
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    PhaseResult result;
    // Read after the joins and before merging and sorting, so it includes starting the threads and
    // connecting but not the statistics.
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    result.operations = all.size();
    result.failures = failures;
    if (!all.empty()) {
        // Percentiles are picked by index from the sorted times, without interpolation: for 200
        // operations they are entries 100 and 198, and for a single one both are entry 0.
        result.p50Ms = all[all.size() / 2];
        result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return result;
}

bool Post(httplib::Client& client, const char* path, const std::string& body,
          const std::string& ticket) {
    httplib::Headers headers;
    // Registration and sign-in by email pass an empty ticket and so send no authorization header.
    if (!ticket.empty()) {
        headers.emplace("X-Authorization", ticket);
    }
    auto res = client.Post(path, headers, body, "application/json");
    // The result tests false when no response arrived, so connection errors and any status other
    // than 200 both count as failures.
    return res && res->status == 200;
}

void Print(const char* name, const PhaseResult& r) {
    std::printf("%-28s %8zu ops %8.2f s %10.1f ops/s  p50 %7.3f ms  p99 %7.3f ms  failures %zu\n",
                name, r.operations, r.seconds, r.PerSecond(), r.p50Ms, r.p99Ms, r.failures);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Backend service load generator (loopback, bounded)");
    int connections = 16;
    // By default the save phase makes 16 * 1000 saves of two requests each, which equals the 16 *
    // 2000 requests of the GetTime phase.
    int saves = 1000;
    int times = 2000;
    int accounts = 64;
    std::size_t dbConnections = 16;
    std::size_t threads = 0;
    bool fullSync = false;
    app.add_option("--connections", connections, "Client connections (threads)");
    app.add_option("--saves", saves, "Saves per connection");
    app.add_option("--times", times, "GetTime requests per connection");
    app.add_option("--accounts", accounts, "Registrations (and sign-ins) in all");
    app.add_option("--db-connections", dbConnections, "SQLite connections of the server's pool");
    app.add_option("--threads", threads, "Server request threads (0: automatic)");
    app.add_flag("--full-sync", fullSync, "fsync every commit");
    // Returns from main on a bad option or on --help, before any folder or thread exists that
    // would need cleaning up.
    CLI11_PARSE(app, argc, argv);

    std::random_device seed;
    // The random number keeps runs on the same machine from sharing a database.
    auto folder =
        std::filesystem::temp_directory_path() / ("quorvale-server-load-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    server::store::SqliteOptions storeOptions;
    storeOptions.path = (folder / "load.db").string();
    storeOptions.connections = dbConnections;
    storeOptions.fullSync = fullSync;
    server::store::SqliteStore store(storeOptions);
    server::Settings settings;  // production password cost
    server::Service service(store, settings);
    server::http::HttpOptions httpOptions;
    httpOptions.threads = threads;
    server::http::HttpServer http(service, httpOptions);
    // Port 0 lets the system choose a free port. Binding happens before the serving thread starts,
    // so the real port is known to the clients.
    int port = http.Bind("127.0.0.1", 0);
    // Run occupies this thread until Stop is called. Every way out from here on must stop the
    // server and join the thread, because destroying a joinable std::thread ends the program.
    std::thread serving([&] { http.Run(); });

    std::printf("server_load: %d connections, %zu db connections, %u cores, sync %s\n", connections,
                dbConnections, std::thread::hardware_concurrency(), fullSync ? "FULL" : "NORMAL");

    // One slot per connection: sign-in thread c writes only tickets[c], and later phases only read
    // them. RunPhase joins its threads before returning, so the tickets are complete by then.
    std::vector<std::string> tickets(connections);
    // The phase result is dropped; a failed sign-in shows up as an empty ticket, which is checked
    // below.
    RunPhase(port, connections, 1, [&](httplib::Client& client, int c, int) {
        json body = {{"TitleId", "QRV1"},
                     {"CustomId", "load-" + std::to_string(c)},
                     {"CreateAccount", true}};
        auto res = client.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
        if (!res || res->status != 200) {
            std::fprintf(stderr, "sign-in %d failed: %s\n", c,
                         res ? res->body.c_str() : httplib::to_string(res.error()).c_str());
            return false;
        }
        tickets[c] = json::parse(res->body)["data"]["SessionTicket"];
        return true;
    });

    std::string record(4096, 'r');
    // The save and GetTime phases need a ticket on every connection, so a single missing one ends
    // the run, with the same shutdown order as at the end of main.
    if (std::any_of(tickets.begin(), tickets.end(), [](const auto& t) { return t.empty(); })) {
        std::fprintf(stderr, "server_load: a connection could not sign in\n");
        http.Stop();
        serving.join();
        std::filesystem::remove_all(folder);
        return 1;
    }
    PhaseResult saveResult =
        RunPhase(port, connections, saves, [&](httplib::Client& client, int c, int i) {
            record[0] = static_cast<char>('a' + i % 26);
            json data = {{"Data", {{"SaveData", record}}}};
            json inventory = {{"FunctionName", "SendToServerPlayerInventory"},
                              {"FunctionParameter",
                               {{"quorvaleDollar", 1000 + i}, {"diceRolls", i % 50}, {"rides", 1}}},
                              {"GeneratePlayStreamEvent", true}};
            // Both requests make up one operation with one latency. The second is sent only if the
            // first succeeded, so a failed save may be a single request.
            return Post(client, "/Client/UpdateUserData", data.dump(), tickets[c]) &&
                   Post(client, "/Client/ExecuteCloudScript", inventory.dump(), tickets[c]);
        });
    PhaseResult timeResult =
        RunPhase(port, connections, times, [&](httplib::Client& client, int c, int) {
            return Post(client, "/Client/GetTime", "{}", tickets[c]);
        });

    // Integer division drops the remainder, and each connection does at least one: 64 accounts
    // over 16 connections are 4 each, 70 are also 4 each, and 4 become 1 each, 16 in all.
    int perConnection = std::max(1, accounts / connections);
    PhaseResult registerResult =
        RunPhase(port, connections, perConnection, [&](httplib::Client& client, int c, int i) {
            // Connection and index together make every email different, so no registration
            // collides with another.
            json body = {
                {"TitleId", "QRV1"},
                {"Email", "load" + std::to_string(c) + "-" + std::to_string(i) + "@example.com"},
                {"Password", "load-password"}};
            return Post(client, "/Client/RegisterPlayFabUser", body.dump(), "");
        });
    // Must follow the registration phase with the same counts: it rebuilds the same emails and
    // password, so each sign-in meets an account created there.
    PhaseResult loginResult =
        RunPhase(port, connections, perConnection, [&](httplib::Client& client, int c, int i) {
            json body = {
                {"TitleId", "QRV1"},
                {"Email", "load" + std::to_string(c) + "-" + std::to_string(i) + "@example.com"},
                {"Password", "load-password"}};
            return Post(client, "/Client/LoginWithEmailAddress", body.dump(), "");
        });

    Print("save (UpdateUserData+inv.)", saveResult);
    Print("GetTime (baseline)", timeResult);
    Print("RegisterPlayFabUser", registerResult);
    Print("LoginWithEmailAddress", loginResult);
    // For example, 2000 saves/s against 8000 GetTime/s print 0.250 per save and 0.500 per request.
    std::printf("saves/s over GetTime/s: %.3f (each save is 2 requests: %.3f requests ratio)\n",
                saveResult.PerSecond() / timeResult.PerSecond(),
                2 * saveResult.PerSecond() / timeResult.PerSecond());

    // Stopping makes Run return, so the join can finish; the folder is removed only once the
    // serving thread has ended.
    http.Stop();
    serving.join();
    std::filesystem::remove_all(folder);
    return 0;
}
