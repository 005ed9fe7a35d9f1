// server_storage: what the backend's files grow to under load, the bounded write-ahead log
// against one that is only ever checkpointed passively (the store with a limit too large to
// reach), each on a fresh database in the same run: 100,000 sign-ups, then saves without pause
// for a set time, the database and WAL sizes sampled as they run. Real HTTP on loopback
// through the event-driven front, real SQLite files.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/LoadClient.h"
#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/store/SqliteStore.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

double MiB(std::int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// One configuration to measure. `walLimitBytes` also decides later whether the save phase may be
// cut short by the cap.
struct Variant {
    const char* name;
    std::int64_t walLimitBytes;
};

// Production settings but for the limits per network address and per player: every client
// here is one address, and a player saves without pause.
server::Settings LoadSettings() {
    server::Settings settings;
    settings.limits.accountsCreatedPerAddress.count = 0;
    settings.limits.eventsPerPlayerMinute.count = 0;
    settings.limits.eventsPerPlayerDay.count = 0;
    return settings;
}

// One running backend. Member order matters: the service is built over the store and the server
// over the service, the port is bound before the serving thread starts, and destruction goes in
// reverse.
struct Run {
    server::store::SqliteStore store;
    server::Service service;
    server::http::HttpServer http;
    int port;
    std::thread serving;
    // Port 0 asks the system for any free port, and the clients use the one `Bind` returns.
    // `serving` is initialised last because its thread uses `http` at once.
    Run(const server::store::SqliteOptions& storeOptions, const server::http::HttpOptions& options)
        : store(storeOptions),
          service(store, LoadSettings()),
          http(service, options),
          port(http.Bind("127.0.0.1", 0)),
          serving([this] { http.Run(); }) {}
    // `Stop` has to come before `join`, which waits for `http.Run()` to return. Joining here,
    // before any member is destroyed, keeps the thread from using a dead server, and a
    // `std::thread` destroyed while joinable would end the program.
    ~Run() {
        http.Stop();
        serving.join();
    }
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Backend file sizes under sign-ups and sustained saves (loopback, bounded)");
    int signUps = 100000;
    int connections = 64;
    double saveSeconds = 600;
    double sampleSeconds = 10;
    double limitMiB = 64;
    double passiveCapMiB = 2048;
    app.add_option("--sign-ups", signUps, "Accounts made, each signing in once");
    app.add_option("--connections", connections, "Kept-alive client connections");
    app.add_option("--save-seconds", saveSeconds, "How long the saves run");
    app.add_option("--sample-seconds", sampleSeconds, "Seconds between size samples");
    app.add_option("--wal-limit-mib", limitMiB, "The bounded store's WAL limit");
    app.add_option("--passive-cap-mib", passiveCapMiB,
                   "The passive-only run's saves stop once its WAL reaches this (the disk's sake)");
    CLI11_PARSE(app, argc, argv);

    // The first limit is 2^50 bytes, or 1 PiB; the second is the option in bytes, so 64 MiB
    // becomes 67,108,864.
    const Variant variants[] = {
        {"passive checkpoints only", std::int64_t{1} << 50},
        {"bounded WAL", static_cast<std::int64_t>(limitMiB * 1024 * 1024)},
    };
    std::printf("server_storage: %u cores, %d sign-ups, saves for %.0f s at %d connections\n",
                std::thread::hardware_concurrency(), signUps, saveSeconds, connections);
    std::random_device seed;
    for (const Variant& variant : variants) {
        auto folder = std::filesystem::temp_directory_path() /
                      ("quorvale-server-storage-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        server::store::SqliteOptions storeOptions;
        storeOptions.path = (folder / "storage.db").string();
        storeOptions.connections = 16;
        storeOptions.walLimitBytes = variant.walLimitBytes;
        server::http::HttpOptions options;
        options.maxConnections = 20000;
        options.maxConnectionsPerAddress = 0;
        // Held by pointer so that the whole backend can be torn down at a chosen point, before its
        // folder is deleted.
        auto run = std::make_unique<Run>(storeOptions, options);

        // Sized up front: each connection writes only its own element, so the vector never grows
        // or needs a lock while requests run.
        std::vector<std::string> tickets(connections);
        // Rounded up so that no sign-up is lost: 100,000 over 64 connections gives 1,563 each,
        // 100,032 slots in all.
        const int perConnection = (signUps + connections - 1) / connections;
        std::int64_t largestWal = 0;
        auto signUpsResult = bench::RunPhase(
            run->port, connections, perConnection,
            [&](bench::LoadConnection& c, int k, int i) {
                // Gives every slot its own number, hence its own `CustomId`: connection 2 at step
                // 5 takes 2 * 1563 + 5 = 3131.
                const int n = k * perConnection + i;
                // The surplus slots left by rounding up, 32 with the defaults, send nothing and
                // return success.
                if (n >= signUps) {
                    return true;
                }
                json body = {{"TitleId", "QRV1"},
                             {"CustomId", "grow-" + std::to_string(n)},
                             {"CreateAccount", true}};
                std::string answer;
                const int status =
                    c.Exchange(bench::PostRequest("LoginWithCustomID", body.dump(), ""), &answer);
                if (status != 200) {
                    // Static, so it is shared by all connections and both variants: `exchange`
                    // returns the old value, and only the first failure in the whole program is
                    // printed.
                    static std::atomic<bool> told{false};
                    if (!told.exchange(true)) {
                        std::fprintf(stderr, "a sign-up failed: %d %s\n", status, answer.c_str());
                    }
                    return false;
                }
                // Only the first account of each connection is kept, so the saves later come from
                // as many players as there are connections.
                if (i == 0) {
                    tickets[k] = json::parse(answer)["data"]["SessionTicket"];
                }
                // Sampling from connection 0 alone leaves `largestWal` with one writer, and one
                // step in 100 keeps the cost of `Stats` low.
                if (k == 0 && i % 100 == 0) {
                    largestWal = std::max(largestWal, run->store.Stats().walBytes);
                }
                return true;
            },
            std::chrono::seconds(600));
        auto stats = run->store.Stats();
        largestWal = std::max(largestWal, stats.walBytes);
        std::printf(
            "%-26s after %zu sign-ups in %.1f s (%zu failed): database %.1f MiB, WAL %.1f MiB "
            "(largest seen %.1f MiB)\n",
            variant.name, signUpsResult.operations, signUpsResult.seconds, signUpsResult.failures,
            MiB(stats.databaseBytes), MiB(stats.walBytes), MiB(largestWal));
        std::fflush(stdout);

        // Saves as the game sends them, without pause, sampled as they run.
        const std::string record(4096, 'r');
        // Starts over so that the peak reported next belongs to the saves alone. The sampler is
        // its only writer until it is joined.
        largestWal = 0;
        std::atomic<bool> saving{true};
        // The unbounded log grows by some 80 MiB a second here: its run stops at the cap.
        std::atomic<bool> capped{false};
        const bool bounded = variant.walLimitBytes < (std::int64_t{1} << 50);
        std::thread sampler([&] {
            const auto start = Clock::now();
            auto next = start;
            // A sample is still taken and printed after `saving` turns false, so even a phase
            // shorter than the interval leaves one line.
            while (saving) {
                // Counted from the previous deadline, not from now, so the time spent sampling
                // doesn't add up: 10 s, 20 s, 30 s.
                next += std::chrono::milliseconds(static_cast<int>(sampleSeconds * 1000));
                while (saving && Clock::now() < next) {
                    // Short naps let the thread notice the end of the phase quickly and check the
                    // cap far more often than it prints. At 80 MiB a second the log grows about 4
                    // MiB between checks.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    if (!bounded && MiB(run->store.Stats().walBytes) >= passiveCapMiB) {
                        capped = true;
                    }
                }
                auto s = run->store.Stats();
                largestWal = std::max(largestWal, s.walBytes);
                std::printf("  %-24s %6.0f s: database %.1f MiB, WAL %.1f MiB\n", variant.name,
                            std::chrono::duration<double>(Clock::now() - start).count(),
                            MiB(s.databaseBytes), MiB(s.walBytes));
                std::fflush(stdout);
            }
        });
        // The count of 2^30 per connection is too large to reach, so the phase ends by time or
        // through `capped`.
        auto saves = bench::RunPhase(
            run->port, connections, 1 << 30,
            [&](bench::LoadConnection& c, int k, int i) {
                std::string data = record;
                // The first letter cycles from a to z, so a player's successive saves differ: step
                // 27 gives 'b'.
                data[0] = static_cast<char>('a' + i % 26);
                json update = {{"Data", {{"SaveData", data}}}};
                json inventory = {{"FunctionName", "SendToServerPlayerInventory"},
                                  {"FunctionParameter",
                                   {{"quorvaleDollar", 1000}, {"diceRolls", 5}, {"rides", 1}}},
                                  {"GeneratePlayStreamEvent", true}};
                // One save is two requests, and it succeeds only if both answer 200. When the
                // first fails, the second isn't sent.
                return c.Exchange(bench::PostRequest("UpdateUserData", update.dump(),
                                                     tickets[k])) == 200 &&
                       c.Exchange(bench::PostRequest("ExecuteCloudScript", inventory.dump(),
                                                     tickets[k])) == 200;
            },
            std::chrono::seconds(static_cast<long long>(saveSeconds)), &capped);
        // The flag must fall before the join or the sampler would loop on. After the join this
        // thread can use `largestWal` without a race.
        saving = false;
        sampler.join();
        stats = run->store.Stats();
        largestWal = std::max(largestWal, stats.walBytes);
        std::printf(
            "%-26s after %zu saves in %.0f s (%.0f/s, %zu failed): database %.1f MiB, WAL %.1f "
            "MiB (largest sampled %.1f MiB)\n",
            variant.name, saves.operations, saves.seconds, saves.PerSecond(), saves.failures,
            MiB(stats.databaseBytes), MiB(stats.walBytes), MiB(largestWal));
        if (capped) {
            std::printf("%-26s stopped early: its WAL reached the %.0f MiB cap\n", variant.name,
                        passiveCapMiB);
        }
        std::fflush(stdout);
        // Stops the server and destroys the store first, so the folder isn't removed from under a
        // running database.
        run.reset();
        std::filesystem::remove_all(folder);
    }
    return 0;
}
