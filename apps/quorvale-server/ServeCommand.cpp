#include <pthread.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "apps/quorvale-server/Commands.h"
#include "common/files/AssetFolder.h"
#include "server/Seed.h"
#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/store/SqliteStore.h"

namespace quorvale_server {
namespace {

struct ServeOptions {
    std::string listen = "127.0.0.1:8080";
    std::string tlsCert;
    std::string tlsKey;
    std::size_t threads = 0;
    std::size_t ioThreads = 0;
    std::size_t maxBody = 256 * 1024;
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 256;
    std::size_t passwordQueue = 64;
    double idleTimeout = 60;
    double requestTimeout = 20;
    std::string passwordCost = "interactive";
};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Serve(const CommonOptions& common, const ServeOptions& options) {
    auto colon = options.listen.rfind(':');
    if (colon == std::string::npos) {
        throw std::runtime_error("--listen wants ADDRESS:PORT");
    }
    std::string host = options.listen.substr(0, colon);
    int port = std::stoi(options.listen.substr(colon + 1));

    // SIGTERM and SIGINT are taken by one watcher thread; every other thread (the pool
    // included, which inherits this mask) keeps running its request to the end.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    server::store::SqliteOptions storeOptions;
    storeOptions.path = common.db;
    storeOptions.fullSync = common.fullSync;
    storeOptions.connections = 16;
    server::store::SqliteStore store(storeOptions);

    // A new database is seeded from the built-in title data; a server without the assets
    // serves what its database already holds.
    std::filesystem::path assets;
    try {
        assets = common::AssetFolder::Locate(
                     common.assets.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(common.assets))
                     .root();
    } catch (const std::runtime_error& e) {
        std::cerr << "not seeding: " << e.what() << "\n";
    }
    if (!assets.empty()) {
        auto report = server::SeedFromAssets(store, assets, Now(), false);
        if (report.seeded) {
            std::cerr << "seeded from " << assets << ": " << report.publicKeys << " title keys, "
                      << report.internalKeys << " internal keys, " << report.stockRows
                      << " stock rows\n";
        }
    }

    server::Settings settings;
    settings.titleId = common.titleId;
    if (options.passwordCost == "min") {
        settings.passwordCost = server::crypto::PasswordCost::Minimum();
    }
    server::Service service(store, settings);
    auto milliseconds = [](double seconds) {
        return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    };
    server::http::HttpOptions httpOptions;
    httpOptions.maxBodyBytes = options.maxBody;
    httpOptions.threads = options.threads;
    httpOptions.tlsCertFile = options.tlsCert;
    httpOptions.tlsKeyFile = options.tlsKey;
    httpOptions.ioThreads = options.ioThreads;
    httpOptions.maxConnections = options.maxConnections;
    httpOptions.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    httpOptions.passwordQueue = options.passwordQueue;
    httpOptions.idleTimeout = milliseconds(options.idleTimeout);
    httpOptions.requestTimeout = milliseconds(options.requestTimeout);
    httpOptions.writeTimeout = milliseconds(options.requestTimeout);
    server::http::HttpServer http(service, httpOptions);
    int bound = http.Bind(host, port);
    std::cout << "listening on " << host << ":" << bound << std::endl;

    std::thread watcher([&] {
        int received = 0;
        sigwait(&signals, &received);
        std::cerr << "signal " << received << ": stopping\n";
        http.Stop();
    });
    http.Run();
    // Run also ends without a signal (a listen failure): wake the watcher to join it.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    std::cerr << "stopped\n";
    return 0;
}

}  // namespace

Runner AddServeCommand(CLI::App& app, std::shared_ptr<CommonOptions> common) {
    auto options = std::make_shared<ServeOptions>();
    auto* serve = app.add_subcommand("serve", "Serve the backend API over HTTP");
    serve->add_option("--db", common->db, "SQLite database file (created when missing)")
        ->required();
    serve->add_option("--listen", options->listen, "ADDRESS:PORT to listen on (port 0: any)");
    serve->add_option("--title-id", common->titleId, "The title this server serves");
    serve->add_option("--assets", common->assets, "Assets folder seeding a new database");
    serve->add_option("--tls-cert", options->tlsCert, "TLS certificate (PEM)");
    serve->add_option("--tls-key", options->tlsKey, "TLS private key (PEM)");
    serve->add_option("--threads", options->threads, "Request threads (0: automatic)");
    serve->add_option("--io-threads", options->ioThreads,
                      "Threads that own the connections (0: automatic)");
    serve->add_option("--max-body", options->maxBody, "Largest request body in bytes");
    serve->add_option("--max-connections", options->maxConnections,
                      "Open connections in all (past it: 503, try later)");
    serve->add_option("--max-connections-per-address", options->maxConnectionsPerAddress,
                      "Open connections from one address (0: no cap)");
    serve->add_option("--password-queue", options->passwordQueue,
                      "Password-hashing requests that may wait (past it: 503, try later)");
    serve
        ->add_option("--idle-timeout", options->idleTimeout,
                     "Seconds a kept-alive connection may wait for its next request")
        ->check(CLI::PositiveNumber);
    serve
        ->add_option("--request-timeout", options->requestTimeout,
                     "Seconds to receive a request, and to send its answer")
        ->check(CLI::PositiveNumber);
    serve
        ->add_option("--password-cost", options->passwordCost,
                     "Argon2id cost: interactive, or min (tests only)")
        ->check(CLI::IsMember({"interactive", "min"}));
    serve->add_flag("--full-sync", common->fullSync,
                    "fsync every commit (survives power loss; slower)");
    return [common, options] {
        if (options->tlsCert.empty() != options->tlsKey.empty()) {
            throw std::runtime_error("--tls-cert and --tls-key go together");
        }
        return Serve(*common, *options);
    };
}

}  // namespace quorvale_server
