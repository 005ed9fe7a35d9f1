// server_monitoring_cost: what the operator's monitoring costs the game's saves. Saves per
// second through the HTTP front without monitoring, and with everything `quorvale-server serve
// --admin-listen ... --log-format json` turns on (the front's, the service's and the store's
// metrics, the history sampler, the admin listener, a JSON line per request), in the same run.
// The saves are split into rounds; each round starts a new server on a new database for each
// side, and the rounds alternate which side goes first, so that neither a drift of the
// machine's load nor a server's place in the process weighs on one side only. The figure is the
// ratio of saves per second, over the whole run and as the median of the rounds'.
//
// A save is what the game sends at each inventory change: UpdateUserData of the record (4 KiB
// here) and ExecuteCloudScript "SendToServerPlayerInventory" with the balances.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/LoadClient.h"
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

using bench::PhaseResult;
using nlohmann::json;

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
std::vector<std::string> SignIn(int port, int connections) {
    std::vector<std::string> tickets(connections);
    bench::RunPhase(port, connections, 1, [&](bench::LoadConnection& connection, int c, int) {
        json body = {{"TitleId", "QRV1"},
                     {"CustomId", "load-" + std::to_string(c)},
                     {"CreateAccount", true}};
        std::string answer;
        if (connection.Exchange(bench::PostRequest("LoginWithCustomID", body.dump(), ""),
                                &answer) != 200) {
            std::fprintf(stderr, "sign-in %d failed: %s\n", c, answer.c_str());
            return false;
        }
        tickets[c] = json::parse(answer)["data"]["SessionTicket"];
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
    auto at = ("\n" + page).find("\n" + series + " ");
    if (at == std::string::npos) {
        return -1;
    }
    return std::stod(page.substr(at + series.size() + 1));
}

struct Round {
    PhaseResult saves;
    double countedSaves = 0;  // by the monitored server's metrics
    std::size_t loggedRequests = 0;
    std::size_t signIns = 0;
    bool signedIn = true;
};

Round SaveRound(const BackendOptions& base, const std::filesystem::path& folder,
                const std::string& name, bool monitoring, int connections, int perConnection) {
    BackendOptions options = base;
    options.db = folder / (name + ".db");
    const auto logPath = monitoring ? folder / (name + ".log") : std::filesystem::path();
    Round round;
    {
        Backend backend(options, logPath);
        auto tickets = SignIn(backend.Port(), connections);
        if (tickets.empty()) {
            round.signedIn = false;
            return round;
        }
        round.signIns = tickets.size();
        round.saves = bench::RunPhase(
            backend.Port(), connections, perConnection,
            [&, record = std::string(4096, 'r')](bench::LoadConnection& connection, int c,
                                                 int i) mutable {
                record[0] = static_cast<char>('a' + i % 26);
                json data = {{"Data", {{"SaveData", record}}}};
                json inventory = {
                    {"FunctionName", "SendToServerPlayerInventory"},
                    {"FunctionParameter",
                     {{"quorvaleDollar", 1000 + i}, {"diceRolls", i % 50}, {"rides", 1}}},
                    {"GeneratePlayStreamEvent", true}};
                return connection.Exchange(
                           bench::PostRequest("UpdateUserData", data.dump(), tickets[c])) == 200 &&
                       connection.Exchange(bench::PostRequest("ExecuteCloudScript",
                                                              inventory.dump(), tickets[c])) == 200;
            },
            std::chrono::seconds(120));
        if (monitoring) {
            bench::LoadConnection admin(backend.AdminPort(), std::chrono::seconds(10));
            std::string page;
            if (admin.Exchange("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", &page) == 200) {
                round.countedSaves = std::max(
                    0.0,
                    Sample(page,
                           "quorvale_requests_total{operation=\"UpdateUserData\",status=\"200\"}"));
            }
        }
    }
    if (monitoring) {
        std::ifstream log(logPath);
        std::string line;
        while (std::getline(log, line)) {
            round.loggedRequests += line.find("\"msg\":\"request\"") != std::string::npos ? 1 : 0;
        }
    }
    std::filesystem::remove(options.db);
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("What metrics and JSON logs cost the backend's saves (loopback, bounded)");
    int connections = 16;
    int saves = 3000;
    int rounds = 10;
    BackendOptions backendOptions;
    app.add_option("--connections", connections, "Client connections (threads)");
    app.add_option("--saves", saves, "Saves per connection, with monitoring and without each");
    app.add_option("--rounds", rounds, "Rounds the saves are split into")
        ->check(CLI::PositiveNumber);
    app.add_option("--db-connections", backendOptions.dbConnections,
                   "SQLite connections of the server's pool");
    app.add_option("--threads", backendOptions.threads, "Server request threads (0: automatic)");
    app.add_flag("--full-sync", backendOptions.fullSync, "fsync every commit");
    CLI11_PARSE(app, argc, argv);

    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() /
                  ("quorvale-monitoring-cost-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};

    std::printf(
        "server_monitoring_cost: %d connections, %d saves each per side in %d rounds, "
        "%zu db connections, %u cores, sync %s\n",
        connections, saves, rounds, backendOptions.dbConnections,
        std::thread::hardware_concurrency(), backendOptions.fullSync ? "FULL" : "NORMAL");

    PhaseResult off;
    PhaseResult on;
    std::vector<double> ratios;
    double countedSaves = 0;
    std::size_t logged = 0;
    std::size_t signIns = 0;
    for (int r = 0; r < rounds; ++r) {
        int perConnection = saves / rounds + (r < saves % rounds ? 1 : 0);
        const std::string name = "round-" + std::to_string(r);
        Round plain;
        Round monitored;
        if (r % 2 == 0) {
            plain =
                SaveRound(backendOptions, folder, name + "-off", false, connections, perConnection);
            monitored =
                SaveRound(backendOptions, folder, name + "-on", true, connections, perConnection);
        } else {
            monitored =
                SaveRound(backendOptions, folder, name + "-on", true, connections, perConnection);
            plain =
                SaveRound(backendOptions, folder, name + "-off", false, connections, perConnection);
        }
        if (!plain.signedIn || !monitored.signedIn) {
            std::fprintf(stderr, "server_monitoring_cost: a connection could not sign in\n");
            return 1;
        }
        Add(off, plain.saves);
        Add(on, monitored.saves);
        countedSaves += monitored.countedSaves;
        logged += monitored.loggedRequests;
        signIns += monitored.signIns;
        ratios.push_back(monitored.saves.PerSecond() / plain.saves.PerSecond());
        std::printf("round %2d: %8.1f saves/s without, %8.1f with: %.3f\n", r,
                    plain.saves.PerSecond(), monitored.saves.PerSecond(), ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    const double median =
        rounds % 2 == 1 ? ratios[rounds / 2] : (ratios[rounds / 2 - 1] + ratios[rounds / 2]) / 2;

    Print("save, no monitoring", off);
    Print("save, metrics + JSON log", on);
    const double ratio = on.PerSecond() / off.PerSecond();
    std::printf(
        "with over without: %.3f over the run (%+.1f %%), median of the rounds %.3f "
        "(%+.1f %%)\n",
        ratio, 100 * (ratio - 1), median, 100 * (median - 1));
    // The monitored servers saw every request: their counters and their logs say so.
    std::printf("monitored: counted %.0f saves of %zu, logged %zu request lines of %zu\n",
                countedSaves, on.operations, logged, 2 * on.operations + signIns);
    if (off.failures + on.failures > 0 || countedSaves != static_cast<double>(on.operations) ||
        logged != 2 * on.operations + signIns) {
        std::fprintf(stderr,
                     "server_monitoring_cost: failed saves, or the monitored servers did "
                     "not count or log every one\n");
        return 1;
    }
    return 0;
}
