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
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/monitor/AdminRoutes.h"
#include "server/monitor/FrontObserver.h"
#include "server/monitor/HistorySampler.h"
#include "server/monitor/LogWriter.h"
#include "server/monitor/ServiceMetrics.h"
#include "server/monitor/StoreCollectors.h"
#include "server/store/SqliteStore.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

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
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<std::size_t> failures{0};
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            latencies[c].reserve(perConnection);
            for (int i = 0; i < perConnection; ++i) {
                auto begin = Clock::now();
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
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    result.operations = all.size();
    result.failures = failures;
    if (!all.empty()) {
        result.p50Ms = all[all.size() / 2];
        result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return result;
}

bool Post(httplib::Client& client, const char* path, const std::string& body,
          const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) {
        headers.emplace("X-Authorization", ticket);
    }
    auto res = client.Post(path, headers, body, "application/json");
    return res && res->status == 200;
}

void Print(const char* name, const PhaseResult& r) {
    std::printf("%-28s %8zu ops %8.2f s %10.1f ops/s  p50 %7.3f ms  p99 %7.3f ms  failures %zu\n",
                name, r.operations, r.seconds, r.PerSecond(), r.p50Ms, r.p99Ms, r.failures);
}

void Add(PhaseResult& total, const PhaseResult& round) {
    total.operations += round.operations;
    total.failures += round.failures;
    total.seconds += round.seconds;
    // Latencies of the rounds are not merged: the worst round's stand for the phase.
    total.p50Ms = std::max(total.p50Ms, round.p50Ms);
    total.p99Ms = std::max(total.p99Ms, round.p99Ms);
}

struct BackendOptions {
    std::filesystem::path db;
    std::size_t dbConnections = 16;
    bool fullSync = false;
    std::size_t threads = 0;
};

// A service on its own database behind its own front. A monitored one is wired as
// `quorvale-server serve --admin-listen ... --log-format json` wires it: metrics of the front,
// the service and the store, the history sampler, the admin listener, and a JSON line per
// request written to a file by the log's writer thread (as `serve` writes standard error).
class Backend {
public:
    Backend(const BackendOptions& options, const std::filesystem::path& logFile) {
        server::store::SqliteOptions storeOptions;
        storeOptions.path = options.db.string();
        storeOptions.connections = options.dbConnections;
        storeOptions.fullSync = options.fullSync;
        server::Settings settings;  // production password cost
        server::http::HttpOptions httpOptions;
        httpOptions.threads = options.threads;
        if (!logFile.empty()) {
            logFile_ = std::fopen(logFile.string().c_str(), "wb");
            if (logFile_ == nullptr) {
                throw std::runtime_error("cannot write " + logFile.string());
            }
            logWriter_ = std::make_unique<server::monitor::LogWriter>(fileno(logFile_));
            log_ = std::make_unique<server::monitor::ServerLog>(
                server::monitor::LogFormat::Json,
                [writer = logWriter_.get()](std::string_view line) { writer->Append(line); });
            metrics_ = std::make_unique<server::monitor::ServiceMetrics>(
                registry_, server::Service::OperationNames());
            storeOptions.onGroupCommit = [metrics = metrics_.get()](std::size_t writes, double run,
                                                                    double wait) {
                metrics->ObserveGroupCommit(writes, run, wait);
            };
            settings.metrics = metrics_.get();
            settings.log = log_.get();
            httpOptions.observer = server::monitor::ObserveFront(*metrics_, log_.get());
        }
        store_ = std::make_unique<server::store::SqliteStore>(storeOptions);
        service_ = std::make_unique<server::Service>(*store_, settings);
        http_ = std::make_unique<server::http::HttpServer>(*service_, httpOptions);
        port_ = http_->Bind("127.0.0.1", 0);
        if (metrics_) {
            server::monitor::AddStoreCollectors(registry_, *metrics_, *store_);
            history_ = std::make_unique<server::monitor::MetricsHistory>(registry_, 360, 10);
            routes_ = std::make_unique<server::monitor::AdminRoutes>(registry_, *history_, *store_,
                                                                     log_.get());
            for (const auto& path : server::monitor::AdminRoutes::Paths()) {
                http_->AddAdminRoute(path, [this, path] {
                    auto reply = routes_->Get(path);
                    return server::http::RouteAnswer{reply->status, reply->contentType,
                                                     std::move(reply->body)};
                });
            }
            adminPort_ = http_->BindAdmin("127.0.0.1", 0);
            sampler_ =
                std::make_unique<server::monitor::HistorySampler>(registry_, *history_, log_.get());
        }
        serving_ = std::thread([this] { http_->Run(); });
    }

    ~Backend() {
        http_->Stop();
        serving_.join();
        // Everything that logs ends before the log's writer, which writes what is left.
        sampler_.reset();
        http_.reset();
        routes_.reset();
        service_.reset();
        store_.reset();
        logWriter_.reset();
        if (logFile_ != nullptr) {
            std::fclose(logFile_);
        }
    }

    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    int Port() const { return port_; }
    int AdminPort() const { return adminPort_; }

private:
    std::FILE* logFile_ = nullptr;
    std::unique_ptr<server::monitor::LogWriter> logWriter_;
    server::monitor::MetricsRegistry registry_;
    std::unique_ptr<server::monitor::ServerLog> log_;
    std::unique_ptr<server::monitor::ServiceMetrics> metrics_;
    std::unique_ptr<server::store::SqliteStore> store_;
    std::unique_ptr<server::Service> service_;
    std::unique_ptr<server::monitor::MetricsHistory> history_;
    std::unique_ptr<server::monitor::AdminRoutes> routes_;
    std::unique_ptr<server::http::HttpServer> http_;
    std::unique_ptr<server::monitor::HistorySampler> sampler_;
    std::thread serving_;
    int port_ = 0;
    int adminPort_ = 0;
};

// One session ticket per connection, from a custom-id sign-in; empty on a failure.
std::vector<std::string> SignIn(int port, int connections, const std::string& prefix) {
    std::vector<std::string> tickets(connections);
    RunPhase(port, connections, 1, [&](httplib::Client& client, int c, int) {
        json body = {
            {"TitleId", "QRV1"}, {"CustomId", prefix + std::to_string(c)}, {"CreateAccount", true}};
        auto res = client.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
        if (!res || res->status != 200) {
            std::fprintf(stderr, "sign-in %d failed: %s\n", c,
                         res ? res->body.c_str() : httplib::to_string(res.error()).c_str());
            return false;
        }
        tickets[c] = json::parse(res->body)["data"]["SessionTicket"];
        return true;
    });
    if (std::any_of(tickets.begin(), tickets.end(), [](const auto& t) { return t.empty(); })) {
        return {};
    }
    return tickets;
}

// The value of one sample of a Prometheus text page, e.g.
// quorvale_requests_total{operation="UpdateUserData",status="200"}; -1 when it is missing.
double Sample(const std::string& page, const std::string& series) {
    auto at = page.find("\n" + series + " ");
    if (at == std::string::npos) {
        return -1;
    }
    return std::stod(page.substr(at + series.size() + 2));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Backend service load generator (loopback, bounded)");
    int connections = 16;
    int saves = 1000;
    int rounds = 4;
    int times = 2000;
    int accounts = 64;
    BackendOptions backendOptions;
    app.add_option("--connections", connections, "Client connections (threads)");
    app.add_option("--saves", saves, "Saves per connection, with monitoring and without each");
    app.add_option("--rounds", rounds,
                   "Rounds the saves are split into, alternating with and without monitoring")
        ->check(CLI::PositiveNumber);
    app.add_option("--times", times, "GetTime requests per connection");
    app.add_option("--accounts", accounts, "Registrations (and sign-ins) in all");
    app.add_option("--db-connections", backendOptions.dbConnections,
                   "SQLite connections of the server's pool");
    app.add_option("--threads", backendOptions.threads, "Server request threads (0: automatic)");
    app.add_flag("--full-sync", backendOptions.fullSync, "fsync every commit");
    CLI11_PARSE(app, argc, argv);

    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("quorvale-server-load-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};

    std::printf("server_load: %d connections, %zu db connections, %u cores, sync %s\n", connections,
                backendOptions.dbConnections, std::thread::hardware_concurrency(),
                backendOptions.fullSync ? "FULL" : "NORMAL");

    auto savePhase = [&](int port, const std::vector<std::string>& tickets, int perConnection) {
        return RunPhase(
            port, connections, perConnection,
            [&, record = std::string(4096, 'r')](httplib::Client& client, int c, int i) mutable {
                record[0] = static_cast<char>('a' + i % 26);
                json data = {{"Data", {{"SaveData", record}}}};
                json inventory = {
                    {"FunctionName", "SendToServerPlayerInventory"},
                    {"FunctionParameter",
                     {{"quorvaleDollar", 1000 + i}, {"diceRolls", i % 50}, {"rides", 1}}},
                    {"GeneratePlayStreamEvent", true}};
                return Post(client, "/Client/UpdateUserData", data.dump(), tickets[c]) &&
                       Post(client, "/Client/ExecuteCloudScript", inventory.dump(), tickets[c]);
            });
    };

    // Saves without monitoring and with the metrics and the JSON request log of `serve`, in
    // rounds. Each round starts a new server on a new database for each of the two, and the
    // rounds alternate which goes first, so that neither a drift of the machine's load nor
    // a server's place in the process weighs on one side only.
    PhaseResult saveResult;
    PhaseResult monitoredResult;
    std::vector<double> roundRatios;
    double countedSaves = 0;
    std::size_t logLines = 0;
    std::size_t signIns = 0;
    bool signedIn = true;
    auto saveRound = [&](int round, bool monitoring, int perConnection) {
        BackendOptions options = backendOptions;
        const std::string name = "round-" + std::to_string(round) + (monitoring ? "-on" : "-off");
        options.db = folder / (name + ".db");
        const auto logPath = monitoring ? folder / (name + ".log") : std::filesystem::path();
        PhaseResult result;
        {
            Backend backend(options, logPath);
            auto tickets = SignIn(backend.Port(), connections, "load-");
            if (tickets.empty()) {
                signedIn = false;
                return result;
            }
            result = savePhase(backend.Port(), tickets, perConnection);
            if (monitoring) {
                signIns += tickets.size();
                // The monitored server saw every request: its counters and its log say so.
                httplib::Client admin("127.0.0.1", backend.AdminPort());
                auto res = admin.Get("/metrics");
                if (res && res->status == 200) {
                    countedSaves +=
                        std::max(0.0, Sample("\n" + res->body,
                                             "quorvale_requests_total{operation=\"UpdateUserData\","
                                             "status=\"200\"}"));
                }
            }
        }
        if (monitoring) {
            std::ifstream log(logPath);
            std::string line;
            while (std::getline(log, line)) {
                logLines += line.find("\"msg\":\"request\"") != std::string::npos ? 1 : 0;
            }
        }
        std::filesystem::remove(options.db);
        return result;
    };
    for (int round = 0; round < rounds && signedIn; ++round) {
        int perConnection = saves / rounds + (round < saves % rounds ? 1 : 0);
        PhaseResult off;
        PhaseResult on;
        if (round % 2 == 0) {
            off = saveRound(round, false, perConnection);
            on = saveRound(round, true, perConnection);
        } else {
            on = saveRound(round, true, perConnection);
            off = saveRound(round, false, perConnection);
        }
        Add(saveResult, off);
        Add(monitoredResult, on);
        roundRatios.push_back(on.PerSecond() / off.PerSecond());
    }
    if (!signedIn) {
        std::fprintf(stderr, "server_load: a connection could not sign in\n");
        return 1;
    }
    std::sort(roundRatios.begin(), roundRatios.end());
    const double medianRatio = roundRatios[roundRatios.size() / 2];

    // The other phases run on one server without monitoring.
    BackendOptions plainOptions = backendOptions;
    plainOptions.db = folder / "load.db";
    Backend plain(plainOptions, {});
    auto plainTickets = SignIn(plain.Port(), connections, "load-");
    if (plainTickets.empty()) {
        std::fprintf(stderr, "server_load: a connection could not sign in\n");
        return 1;
    }

    PhaseResult timeResult =
        RunPhase(plain.Port(), connections, times, [&](httplib::Client& client, int c, int) {
            return Post(client, "/Client/GetTime", "{}", plainTickets[c]);
        });

    int perConnection = std::max(1, accounts / connections);
    PhaseResult registerResult = RunPhase(
        plain.Port(), connections, perConnection, [&](httplib::Client& client, int c, int i) {
            json body = {
                {"TitleId", "QRV1"},
                {"Email", "load" + std::to_string(c) + "-" + std::to_string(i) + "@example.com"},
                {"Password", "load-password"}};
            return Post(client, "/Client/RegisterPlayFabUser", body.dump(), "");
        });
    PhaseResult loginResult = RunPhase(
        plain.Port(), connections, perConnection, [&](httplib::Client& client, int c, int i) {
            json body = {
                {"TitleId", "QRV1"},
                {"Email", "load" + std::to_string(c) + "-" + std::to_string(i) + "@example.com"},
                {"Password", "load-password"}};
            return Post(client, "/Client/LoginWithEmailAddress", body.dump(), "");
        });

    Print("save (UpdateUserData+inv.)", saveResult);
    Print("save, metrics + JSON log", monitoredResult);
    Print("GetTime (baseline)", timeResult);
    Print("RegisterPlayFabUser", registerResult);
    Print("LoginWithEmailAddress", loginResult);
    std::printf("saves/s over GetTime/s: %.3f (each save is 2 requests: %.3f requests ratio)\n",
                saveResult.PerSecond() / timeResult.PerSecond(),
                2 * saveResult.PerSecond() / timeResult.PerSecond());
    const double cost = 1 - monitoredResult.PerSecond() / saveResult.PerSecond();
    std::printf(
        "monitoring: saves/s with metrics and JSON logs over without: %.3f (%+.1f %%), %d rounds, "
        "median of the rounds %.3f; counted %.0f saves of %zu, logged %zu request lines\n",
        monitoredResult.PerSecond() / saveResult.PerSecond(), -100 * cost, rounds, medianRatio,
        countedSaves, monitoredResult.operations, logLines);
    const bool monitoredAll = countedSaves == static_cast<double>(monitoredResult.operations) &&
                              logLines == 2 * monitoredResult.operations + signIns;
    if (!monitoredAll) {
        std::fprintf(stderr, "server_load: the monitored server did not count or log every save\n");
        return 1;
    }
    return 0;
}
