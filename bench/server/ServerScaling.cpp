// server_scaling: game saves per second and their p99 through real quorvale-server processes,
// in one run: one process on a SQLite file; one, two and four processes on one PostgreSQL
// behind HAProxy (deploy/local-cluster); and each database's own limit for the same writes, a
// plain loop of the save's statements through the store with no HTTP, so every figure is a
// ratio against its limit measured beside it.
//
// A save is what the game sends at each inventory change: UpdateUserData of a 4 KiB record and
// ExecuteCloudScript "SendToServerPlayerInventory" with the balances (as server_load). Players
// sign in on the first server directly, each under an address of its own (the servers trust
// X-Forwarded-For from loopback, as behind the balancer), since the accounts made per address
// are limited; their saves then go through the balancer.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/LoadClient.h"
#include "bench/support/BenchFolder.h"
#include "server/crypto/Secrets.h"
#include "server/store/PgStore.h"
#include "server/store/SqliteStore.h"

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The whole host's CPU time from /proc/stat: busy and all, in clock ticks. Every process on
// the machine shares its cores (the servers, PostgreSQL, HAProxy, this load client, and
// whatever else runs), so a phase's busy share tells whether the host itself was the limit.
struct HostCpu {
    double busy = 0;
    double total = 0;
    static HostCpu Now() {
        std::ifstream stat("/proc/stat");
        std::string cpu;
        stat >> cpu;
        HostCpu sample;
        for (int i = 0; i < 8; ++i) {
            double ticks = 0;
            stat >> ticks;
            sample.total += ticks;
            // user nice system idle iowait irq softirq steal: idle and iowait are not busy.
            if (i != 3 && i != 4) {
                sample.busy += ticks;
            }
        }
        return sample;
    }
    // The busy share since `before`, in percent.
    double BusySince(const HostCpu& before) const {
        return total > before.total ? 100 * (busy - before.busy) / (total - before.total) : 0;
    }
};

// A quorvale-server process on a SQLite file, from its start to the object's end.
class SqliteServer {
public:
    SqliteServer(const std::string& exe, const std::string& db, const std::string& assets) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {exe,
                                         "serve",
                                         "--db",
                                         db,
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--assets",
                                         assets,
                                         "--no-request-log",
                                         "--trusted-proxy",
                                         "127.0.0.1",
                                         "--max-connections-per-address",
                                         "0"};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + exe);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        char ch = 0;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') {
            line += ch;
        }
        close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
            throw std::runtime_error("the server did not start: " + line);
        }
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~SqliteServer() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    SqliteServer(const SqliteServer&) = delete;
    SqliteServer& operator=(const SqliteServer&) = delete;
    int Port() const { return port_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// deploy/local-cluster under a folder of its own, from `start` to `stop`.
class Cluster {
public:
    Cluster(const std::string& repo, const std::string& exe, const std::filesystem::path& dir,
            int servers, bool noFsync, std::size_t serverPool)
        : script_(repo + "/deploy/local-cluster"), dir_(dir) {
        const std::string command = "QUORVALE_SERVER='" + exe + "' QUORVALE_ASSETS='" + repo +
                                    "/assets' QUORVALE_SERVER_FLAGS='--no-request-log "
                                    "--db-connections " +
                                    std::to_string(serverPool) + "' '" + script_ + "' start '" +
                                    dir_.string() + "' --servers " + std::to_string(servers) +
                                    (noFsync ? " --no-fsync" : "") + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("local-cluster did not start");
        }
        std::ifstream env(dir_ / "cluster.env");
        std::string line;
        while (std::getline(env, line)) {
            const auto eq = line.find('=');
            std::string value = line.substr(eq + 1);
            value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
            settings_[line.substr(0, eq)] = value;
        }
    }
    ~Cluster() {
        const std::string command = "'" + script_ + "' stop '" + dir_.string() + "' >/dev/null";
        static_cast<void>(std::system(command.c_str()));
    }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    int FrontPort() const { return std::stoi(settings_.at("QUORVALE_FRONT_PORT")); }
    int FirstServerPort() const { return std::stoi(settings_.at("QUORVALE_SERVER_PORTS")); }
    const std::string& Url() const { return settings_.at("QUORVALE_PG_URL"); }

private:
    std::string script_;
    std::filesystem::path dir_;
    std::map<std::string, std::string> settings_;
};

// Signs `players` players in on `port`, each from an address of its own; answers the tickets.
std::vector<std::string> SignIn(int port, int players) {
    std::vector<std::string> tickets(players);
    std::atomic<int> retried{0};
    constexpr int CONNECTIONS = 16;
    const int each = (players + CONNECTIONS - 1) / CONNECTIONS;
    bench::RunPhase(port, CONNECTIONS, each, [&](bench::LoadConnection& c, int k, int i) {
        const int n = k * each + i;
        if (n >= players) {
            return true;
        }
        const std::string body = json{
            {"TitleId", "QRV1"},
            {"CustomId", "scale-" + std::to_string(n)},
            {"CreateAccount", true}}.dump();
        const std::string request =
            "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: "
            "127.0.0.1\r\nContent-Type: application/json\r\n"
            "X-Forwarded-For: 10.9." +
            std::to_string(n / 250) + "." + std::to_string(n % 250 + 1) +
            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        // A sign-in that failed (PostgreSQL may abort a transaction for a serialization
        // conflict more often than the store runs it again) is tried again, as the game does.
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::string answer;
            if (c.Exchange(request, &answer) == 200) {
                tickets[n] = json::parse(answer)["data"]["SessionTicket"];
                return true;
            }
            ++retried;
        }
        return false;
    });
    if (retried > 0) {
        std::printf("  (%d sign-ins failed and were tried again)\n", retried.load());
    }
    if (std::any_of(tickets.begin(), tickets.end(), [](const auto& t) { return t.empty(); })) {
        throw std::runtime_error("a player could not sign in");
    }
    return tickets;
}

bench::PhaseResult Saves(int port, const std::vector<std::string>& tickets, int connections,
                         int perConnection) {
    const std::string record(4096, 'r');
    return bench::RunPhase(
        port, connections, perConnection,
        [&](bench::LoadConnection& c, int k, int i) {
            std::string data = record;
            data[0] = static_cast<char>('a' + i % 26);
            json update = {{"Data", {{"SaveData", data}}}};
            json inventory = {{"FunctionName", "SendToServerPlayerInventory"},
                              {"FunctionParameter",
                               {{"quorvaleDollar", 1000 + i}, {"diceRolls", i % 50}, {"rides", 1}}},
                              {"GeneratePlayStreamEvent", true}};
            return c.Exchange(bench::PostRequest("UpdateUserData", update.dump(), tickets[k])) ==
                       200 &&
                   c.Exchange(bench::PostRequest("ExecuteCloudScript", inventory.dump(),
                                                 tickets[k])) == 200;
        },
        std::chrono::seconds(120));
}

// The database's own limit: the save's statements (session look-ups, the record, the data
// version, the balances read and written, the play-stream event) in a plain loop on `threads`
// threads, `batch` saves to a transaction, no HTTP and no JSON.
double BareSaves(const std::vector<server::store::Store*>& stores,
                 const std::vector<std::string>& tickets, int threads, int batch, int saves) {
    std::vector<std::string> hashes;
    for (const auto& t : tickets) {
        hashes.push_back(server::crypto::HashSecret(t));
    }
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const std::string record(4096, 'r');
    const int perThread = std::max(1, saves / threads / batch);
    std::atomic<bool> failed{false};
    const auto begin = Clock::now();
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            try {
                auto& store = *stores[static_cast<std::size_t>(t) % stores.size()];
                for (int b = 0; b < perThread; ++b) {
                    store.Write([&](server::store::Transaction& tx) {
                        for (int j = 0; j < batch; ++j) {
                            // Each thread its own players, as each connection above.
                            const std::size_t k =
                                (static_cast<std::size_t>(t) +
                                 static_cast<std::size_t>(j) * static_cast<std::size_t>(threads)) %
                                hashes.size();
                            auto player = tx.SessionPlayer(hashes[k], now);
                            if (!player) {
                                throw std::runtime_error("no session");
                            }
                            std::string data = record;
                            data[0] = static_cast<char>('a' + (b + j) % 26);
                            tx.SetUserData(*player, "SaveData", {data, now, "Private"});
                            tx.BumpUserDataVersion(*player);
                            player = tx.SessionPlayer(hashes[k], now);
                            static_cast<void>(tx.ReportedBalances(*player));
                            tx.SetReportedBalances(*player, {1000 + j, j % 50, 1}, now);
                            tx.RecordEvent({0, *player, "player_executed_cloudscript",
                                            R"({"FunctionName":"SendToServerPlayerInventory"})",
                                            now});
                        }
                    });
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "bare loop: %s\n", e.what());
                failed = true;
            }
        });
    }
    for (auto& thread : running) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return failed ? 0.0 : threads * perThread * batch / seconds;
}

void Print(const std::string& name, int connections, const bench::PhaseResult& r, double hostBusy) {
    std::printf(
        "%-28s %4d conns %7zu saves %9.1f saves/s  p50 %7.2f  p99 %7.2f  max %8.2f ms"
        "  failures %zu  host busy %3.0f %%\n",
        name.c_str(), connections, r.operations, r.PerSecond(), r.p50Ms, r.p99Ms, r.maxMs,
        r.failures, hostBusy);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Saves through 1 SQLite and 1/2/4 PostgreSQL server processes (bounded)");
    std::string repo = ".";
    std::string exe;
    std::vector<int> levels = {64, 256};
    std::vector<int> pgServers = {1, 2, 4};
    int saves = 20000;
    std::size_t dbConnections = 16;
    std::size_t serverPool = 16;
    bool noFsync = false;
    bool withSqlite = true;
    app.add_option("--repo", repo, "The repository (deploy/, assets/)");
    app.add_option("--server", exe, "quorvale-server (default: the release build's)");
    app.add_option("--levels", levels, "Connection counts to run");
    app.add_option("--pg-servers", pgServers, "Server process counts on PostgreSQL");
    app.add_option("--saves", saves, "Saves per phase (split over its connections)");
    app.add_option("--db-connections", dbConnections, "Pool of the bare loops' stores");
    app.add_option("--server-db-connections", serverPool,
                   "Pool of each PostgreSQL server process (serve --db-connections)");
    app.add_flag("--no-fsync", noFsync, "PostgreSQL without durability");
    app.add_flag("!--no-sqlite", withSqlite,
                 "Skip the SQLite phases (e.g. to profile PostgreSQL's)");
    CLI11_PARSE(app, argc, argv);
    repo = std::filesystem::absolute(repo).string();
    if (exe.empty()) {
        exe = repo + "/build/release/apps/quorvale-server/quorvale-server";
    }
    const int players = *std::max_element(levels.begin(), levels.end());
    std::printf("server_scaling: %u cores, %d saves a phase, PostgreSQL fsync %s\n",
                std::thread::hardware_concurrency(), saves, noFsync ? "off" : "on");

    benchsupport::BenchFolder folder;
    // PostgreSQL's own user (the cluster's owner when run as root) passes through to its folder.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::vector<std::pair<std::string, double>> ratios;
    try {
        // One process on a SQLite file, against batched SQLite writes of the same statements.
        double sqliteBare = 0;
        std::map<int, bench::PhaseResult> sqlite;
        if (withSqlite) {
            const std::string db = (folder.path() / "sqlite.db").string();
            auto tickets = [&] {
                SqliteServer process(exe, db, repo + "/assets");
                auto t = SignIn(process.Port(), players);
                for (int connections : levels) {
                    const auto before = HostCpu::Now();
                    auto r =
                        Saves(process.Port(), t, connections, std::max(5, saves / connections));
                    Print("SQLite x1", connections, r, HostCpu::Now().BusySince(before));
                    sqlite[connections] = r;
                }
                return t;
            }();
            server::store::SqliteOptions options;
            options.path = db;
            options.connections = dbConnections;
            server::store::SqliteStore store(options);
            sqliteBare = BareSaves({&store}, tickets, 1, 64, saves);
            std::printf("%-28s %9.1f saves/s (one thread, 64 saves a write)\n", "SQLite bare loop",
                        sqliteBare);
        }
        for (int connections : withSqlite ? levels : std::vector<int>{}) {
            ratios.emplace_back("SQLite x1 @" + std::to_string(connections) + " / SQLite bare",
                                sqlite[connections].PerSecond() / sqliteBare);
        }

        std::map<int, std::map<int, bench::PhaseResult>> pg;
        double pgBare = 0;
        std::vector<std::pair<std::string, double>> bareScaling;
        for (int servers : pgServers) {
            Cluster cluster(repo, exe, folder.path() / ("pg" + std::to_string(servers)), servers,
                            noFsync, serverPool);
            auto tickets = SignIn(cluster.FirstServerPort(), players);
            for (int connections : levels) {
                const auto before = HostCpu::Now();
                auto r = Saves(cluster.FrontPort(), tickets, connections,
                               std::max(5, saves / connections));
                Print("PostgreSQL x" + std::to_string(servers) + " (HAProxy)", connections, r,
                      HostCpu::Now().BusySince(before));
                pg[servers][connections] = r;
            }
            if (servers == pgServers.back()) {
                // The bare loops on this run's database, once the servers are idle: one save a
                // transaction and 64, from one store as one server would, then from 2 and 4
                // stores at once (each its own pool and threads, as 2 and 4 servers), so
                // the database's own scaling on this host stands beside the servers'.
                const int threads = static_cast<int>(dbConnections);
                std::vector<std::unique_ptr<server::store::PgStore>> stores;
                std::vector<server::store::Store*> used;
                for (int n : {1, 2, 4}) {
                    while (stores.size() < static_cast<std::size_t>(n)) {
                        server::store::PgOptions options;
                        options.url = cluster.Url();
                        options.connections = dbConnections;
                        stores.push_back(std::make_unique<server::store::PgStore>(options));
                        used.push_back(stores.back().get());
                    }
                    for (int batch : {1, 64}) {
                        const auto before = HostCpu::Now();
                        const double rate = BareSaves(used, tickets, threads * n, batch, saves);
                        std::printf(
                            "%-28s %9.1f saves/s (%d stores x %d threads, %2d saves a "
                            "transaction)  host busy %3.0f %%\n",
                            "PostgreSQL bare loop", rate, n, threads, batch,
                            HostCpu::Now().BusySince(before));
                        std::fflush(stdout);
                        if (n == 1) {
                            // The limit is the faster of the two ways of writing.
                            pgBare = std::max(pgBare, rate);
                        } else {
                            bareScaling.emplace_back("PostgreSQL bare x" + std::to_string(n) +
                                                         " stores, " + std::to_string(batch) +
                                                         " a tx / x1",
                                                     rate);
                        }
                    }
                }
            }
        }
        for (auto& [name, rate] : bareScaling) {
            rate /= pgBare;
        }
        for (int servers : pgServers) {
            for (int connections : levels) {
                const std::string name =
                    "PostgreSQL x" + std::to_string(servers) + " @" + std::to_string(connections);
                ratios.emplace_back(name + " / PostgreSQL bare",
                                    pg[servers][connections].PerSecond() / pgBare);
                if (servers != pgServers.front()) {
                    ratios.emplace_back(name + " / x" + std::to_string(pgServers.front()),
                                        pg[servers][connections].PerSecond() /
                                            pg[pgServers.front()][connections].PerSecond());
                }
            }
        }
        ratios.insert(ratios.end(), bareScaling.begin(), bareScaling.end());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "server_scaling: %s\n", e.what());
        return 1;
    }
    std::printf("ratios (same run):\n");
    for (const auto& [name, value] : ratios) {
        std::printf("  %-44s %6.3f\n", name.c_str(), value);
    }
    return 0;
}
