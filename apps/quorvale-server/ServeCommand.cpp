/*
 * Runs the backend's HTTP service from the command line: AddServeCommand binds the flags to shared
 * option structs, and the function it returns hands them to Serve after parsing. Serve then builds
 * everything on its own stack in dependency order: log, metrics, store, seed data, mail, service,
 * HTTP front. Later objects hold references to earlier ones, so the order of the declarations is
 * also what keeps teardown correct. The main thread stays inside the front's Run until a watcher
 * thread receives a stop signal or listening fails. The background workers are then stopped before
 * the objects they use go out of scope.
 */
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "apps/quorvale-server/Commands.h"
#include "common/files/AssetFolder.h"
#include "server/Housekeeping.h"
#include "server/MediaLibrary.h"
#include "server/Seed.h"
#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/http/MediaRoutes.h"
#include "server/mail/OutboxMailer.h"
#include "server/monitor/AdminRoutes.h"
#include "server/monitor/FrontObserver.h"
#include "server/monitor/HistorySampler.h"
#include "server/monitor/LogWriter.h"
#include "server/monitor/PgStoreMetrics.h"
#include "server/monitor/ServiceMetrics.h"
#include "server/monitor/StoreCollectors.h"
#include "server/store/PgStore.h"
#include "server/store/SqliteStore.h"

namespace quorvale_server {
namespace {

// The initial values are the defaults when a flag is left out. Durations and sizes that may be
// fractional are doubles here and become whole milliseconds, seconds or bytes in Serve.
struct ServeOptions {
    std::string listen = "127.0.0.1:8080";
    std::string tlsCert;
    std::string tlsKey;
    std::size_t threads = 0;
    std::size_t ioThreads = 0;
    // 256 * 1024 is 262144 bytes.
    std::size_t maxBody = 256 * 1024;
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 256;
    std::vector<std::string> trustedProxies;
    std::size_t passwordQueue = 64;
    double idleTimeout = 60;
    double requestTimeout = 20;
    std::string passwordCost = "interactive";
    bool createDb = false;
    std::string adminListen;  // empty: no admin listener
    std::string logFormat = "json";
    bool noRequestLog = false;
    double historyInterval = 10;
    double eventRetentionDays = 3;
    double housekeepingInterval = 60;
    double walLimitMiB = 64;
    std::size_t dbConnections = 16;
    double dbRetrySeconds = 5;
    // The mail relay; no address: mails wait in the outbox for the operator.
    std::string smtpUrl;
    std::string smtpUser;
    std::string smtpPasswordFile;
    std::string mailFrom = "no-reply@quorvale.example";
    bool smtpRequireTls = false;
    double mailInterval = 10;
};

// The relay's password: from the file the operator names (its first line), else from
// $QUORVALE_SMTP_PASSWORD; never from the command line, where every user of the machine can
// read it.
std::string SmtpPassword(const ServeOptions& options) {
    // A named file wins over the environment. If it cannot be opened the start fails instead of
    // falling back to the variable, and an empty first line gives an empty password without
    // consulting the variable either.
    if (!options.smtpPasswordFile.empty()) {
        std::ifstream file(options.smtpPasswordFile);
        if (!file) {
            throw std::runtime_error("cannot read the --smtp-password-file");
        }
        std::string password;
        std::getline(file, password);
        // getline removes the '\n' but leaves the '\r' of a file with Windows line ends, which
        // would otherwise become part of the password.
        if (!password.empty() && password.back() == '\r') {
            password.pop_back();
        }
        return password;
    }
    const char* fromEnvironment = std::getenv("QUORVALE_SMTP_PASSWORD");
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    return fromEnvironment != nullptr ? fromEnvironment : "";
}

struct Address {
    std::string host;
    int port = 0;
};

// Splits at the last colon, so a host that contains colons stays whole: "[::1]:8080" gives host
// "[::1]" and port 8080. The option's name is passed in just for the error text.
Address ParseAddress(const std::string& text, const char* option) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        throw std::runtime_error(std::string(option) + " wants ADDRESS:PORT");
    }
    return {text.substr(0, colon), std::stoi(text.substr(colon + 1))};
}

// Whole seconds since the Unix epoch, from the wall clock.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Returns when the front has ended; a failure during start-up leaves as an exception instead. When
// adding an object here, declare it after whatever it refers to, since locals are destroyed in
// reverse order.
int Serve(const CommonOptions& common, const ServeOptions& options) {
    using server::monitor::LogLevel;
    // Parsed first, so that a malformed address fails before any thread starts or the database is
    // opened.
    Address api = ParseAddress(options.listen, "--listen");
    // SIGTERM and SIGINT are taken by one watcher thread; every other thread (the log's writer
    // and the front's, which inherit this mask) keeps running its work to the end.
    sigset_t signals;
    // The mask has to be in place before the log writer below starts its thread, because a new
    // thread copies the mask of its creator. A thread left with these signals unblocked could
    // receive one and end the process by the default action. A signal that arrives before the
    // watcher exists stays pending until sigwait takes it.
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // Lines go to standard error from the writer's thread, so that no request waits for it.
    server::monitor::LogWriter logWriter(STDERR_FILENO);
    // The sink holds a reference to logWriter, which is therefore declared first and destroyed
    // after the log.
    server::monitor::ServerLog log(server::monitor::ParseLogFormat(options.logFormat),
                                   [&logWriter](std::string_view line) { logWriter.Append(line); });

    // A zero-length file is what a botched copy or restore leaves; taken as a new database it
    // would greet every player as new. Only an operator who says so starts afresh on one.
    const bool onPostgres = server::store::IsPostgresUrl(common.db);
    // With an error code file_size reports a failure here instead of throwing. The condition below
    // must call it before it reads sizeError; if the size cannot be read, the file is not treated
    // as empty.
    std::error_code sizeError;
    // A missing file passes this test and is created as a new database; an existing one of zero
    // bytes is refused unless --create-db is given. A PostgreSQL URL is not a path, so it skips
    // the file tests.
    if (!onPostgres && !options.createDb && std::filesystem::exists(common.db) &&
        std::filesystem::file_size(common.db, sizeError) == 0 && !sizeError) {
        throw std::runtime_error("the database file " + common.db +
                                 " is empty; restore it, or start with --create-db to begin a "
                                 "new database in it");
    }

    server::monitor::MetricsRegistry registry;
    server::monitor::ServiceMetrics metrics(registry, server::Service::OperationNames());

    // The store's observers count into these: they go after it.
    std::unique_ptr<server::monitor::PgStoreMetrics> pgMetrics;
    std::unique_ptr<server::store::Store> opened;
    if (onPostgres) {
        server::store::PgOptions pgOptions;
        pgOptions.url = common.db;
        pgOptions.connections = options.dbConnections;
        // Multiplied before the cast, so fractions of a second count: 0.5 becomes 500 ms.
        pgOptions.retryFor =
            std::chrono::milliseconds(static_cast<std::int64_t>(options.dbRetrySeconds * 1000));
        pgMetrics = std::make_unique<server::monitor::PgStoreMetrics>(registry);
        // Observe must see the options before the store is constructed from them, while Watch
        // needs the finished store.
        pgMetrics->Observe(pgOptions);
        auto pg = std::make_unique<server::store::PgStore>(pgOptions);
        pgMetrics->Watch(*pg);
        // Moved into the base pointer last, because Watch is given the concrete PgStore. The move
        // leaves the object at its address, so references to it stay valid.
        opened = std::move(pg);
    } else {
        server::store::SqliteOptions storeOptions;
        storeOptions.path = common.db;
        storeOptions.fullSync = common.fullSync;
        storeOptions.connections = options.dbConnections;
        // The default of 64 MiB becomes 67108864 bytes, and 1.5 MiB would be 1572864.
        storeOptions.walLimitBytes = static_cast<std::int64_t>(options.walLimitMiB * 1024 * 1024);
        // Holds metrics by reference, which works because metrics is declared before the store and
        // so outlives it.
        storeOptions.onGroupCommit = [&metrics](std::size_t writes, double run, double wait) {
            metrics.ObserveGroupCommit(writes, run, wait);
        };
        auto sqlite = std::make_unique<server::store::SqliteStore>(storeOptions);
        server::monitor::AddStoreCollectors(registry, metrics, *sqlite);
        opened = std::move(sqlite);
    }
    // From here on the code is the same for both databases.
    server::store::Store& store = *opened;

    // A new database is seeded from the built-in title data; a server without the assets
    // serves what its database already holds.
    std::filesystem::path assets;
    // When Locate throws, assets stays empty and the start goes on with a warning. The empty path
    // is what skips the seeding below, and it is also what the media library receives later.
    try {
        assets = common::AssetFolder::Locate(
                     common.assets.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(common.assets))
                     .root();
    } catch (const std::runtime_error& e) {
        log.Write(LogLevel::Warning, "not seeding", {{"detail", e.what()}});
    }
    if (!assets.empty()) {
        auto report = server::SeedFromAssets(store, assets, Now(), false);
        // Without a seeding there is nothing to report, so an ordinary restart writes no line
        // here.
        if (report.seeded) {
            log.Write(LogLevel::Info, "seeded",
                      {{"from", assets.string()},
                       {"title_keys", std::to_string(report.publicKeys)},
                       {"internal_keys", std::to_string(report.internalKeys)},
                       {"stock_rows", std::to_string(report.stockRows)}});
        }
    }

    server::Settings settings;
    settings.titleId = common.titleId;
    // --max-body can raise the service's own limit but not lower it. A value below the default
    // still takes effect, because the front gets the bare value as maxBodyBytes.
    settings.limits.maxRequestBytes = std::max(settings.limits.maxRequestBytes, options.maxBody);
    // "interactive" needs no branch: it keeps the cost that Settings starts with.
    if (options.passwordCost == "min") {
        settings.passwordCost = server::crypto::PasswordCost::Minimum();
    }
    settings.metrics = &metrics;
    settings.log = &log;
    // Three days become 259200 seconds and half a day 43200; 0 stays 0, which the option describes
    // as keeping events for ever.
    settings.playerEventRetentionSeconds =
        static_cast<std::int64_t>(options.eventRetentionDays * 24 * 60 * 60);
    // Mail leaves through the relay when there is one; the mailer is woken by each new mail.
    std::unique_ptr<server::mail::SmtpRelay> relay;
    // Declared after the relay it refers to, so it is destroyed first. Both pointers stay null
    // without --smtp-url, and the later steps test mailer for that.
    std::unique_ptr<server::mail::OutboxMailer> mailer;
    if (!options.smtpUrl.empty()) {
        server::mail::RelaySettings relaySettings;
        relaySettings.url = options.smtpUrl;
        relaySettings.user = options.smtpUser;
        // Read once at start-up, so an unreadable password file stops the server before it
        // listens.
        relaySettings.password = SmtpPassword(options);
        relaySettings.from = options.mailFrom;
        relaySettings.requireTls = options.smtpRequireTls;
        relay = std::make_unique<server::mail::SmtpRelay>(std::move(relaySettings));
        mailer = std::make_unique<server::mail::OutboxMailer>(store, settings, *relay);
        // Set before the service is constructed from these settings. The lambda refers to the
        // local pointer, which lives until Serve returns.
        settings.mailQueued = [&mailer] { mailer->Wake(); };
    }
    server::Service service(store, settings);

    // Keeps fractions of a second down to the millisecond: 1.5 becomes 1500 ms.
    auto milliseconds = [](double seconds) {
        return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    };
    server::http::HttpOptions httpOptions;
    httpOptions.maxBodyBytes = options.maxBody;
    httpOptions.threads = options.threads;
    httpOptions.tlsCertFile = options.tlsCert;
    httpOptions.tlsKeyFile = options.tlsKey;
    // With a null log the requests still reach the metrics; just their log lines are dropped.
    httpOptions.observer =
        server::monitor::ObserveFront(metrics, options.noRequestLog ? nullptr : &log);
    httpOptions.ioThreads = options.ioThreads;
    httpOptions.maxConnections = options.maxConnections;
    httpOptions.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    httpOptions.trustedProxies = options.trustedProxies;
    httpOptions.passwordQueue = options.passwordQueue;
    httpOptions.idleTimeout = milliseconds(options.idleTimeout);
    // One option sets two separate limits: with the default, 20000 ms to receive a request and
    // another 20000 ms to send its answer.
    httpOptions.requestTimeout = milliseconds(options.requestTimeout);
    httpOptions.writeTimeout = milliseconds(options.requestTimeout);
    server::http::HttpServer http(service, httpOptions);
    // Bind answers the port really in use, which differs from the one asked for when that is 0. It
    // is printed to standard output and flushed at once, so a script that started the server can
    // read it.
    int bound = http.Bind(api.host, api.port);
    std::cout << "listening on " << api.host << ":" << bound << std::endl;

    // 360 samples at the default 10 seconds cover 3600 seconds, one hour.
    server::monitor::MetricsHistory history(registry, 360, options.historyInterval);
    server::monitor::AdminRoutes routes(registry, history, store, &log);
    std::unique_ptr<server::monitor::HistorySampler> sampler;
    // The probes give nothing away: the players' listener serves them too, for a load balancer
    // that probes the port it routes to. The rest only on the operator's listener.
    for (const auto& path : server::monitor::AdminRoutes::Paths()) {
        // Without an admin listener the loop registers just these two paths. With one it registers
        // them all, and the last argument of AddAdminRoute marks those the players' listener
        // answers too.
        const bool probe = path == "/healthz" || path == "/readyz";
        if (!probe && options.adminListen.empty()) {
            continue;
        }
        http.AddAdminRoute(
            path,
            [&routes, path] {
                // The handler runs long after the loop has ended, so it owns a copy of path. The
                // path comes from Paths(), so Get is expected to have a reply for it.
                auto reply = routes.Get(path);
                return server::http::RouteAnswer{reply->status, reply->contentType,
                                                 std::move(reply->body)};
            },
            probe);
    }
    // The announcements' pictures, on the players' listener: the game loads them by address.
    const server::MediaLibrary media(assets);
    server::http::AddMediaRoutes(http, media);
    if (!options.adminListen.empty()) {
        Address admin = ParseAddress(options.adminListen, "--admin-listen");
        int adminBound = http.BindAdmin(admin.host, admin.port);
        std::cout << "admin listening on " << admin.host << ":" << adminBound << std::endl;
        // Samples are taken just when there is an operator's listener, since without one no route
        // but the probes is registered.
        sampler = std::make_unique<server::monitor::HistorySampler>(registry, history, &log);
    }
    // "listen" carries the bound port, but "admin" repeats the option as typed: for port 0 the
    // real admin port appears on standard output alone.
    log.Write(LogLevel::Info, "serving",
              {{"listen", api.host + ":" + std::to_string(bound)},
               {"admin", options.adminListen.empty() ? "off" : options.adminListen}});

    // sigwait returns in an ordinary thread, not in a signal handler, so this code may log and
    // call Stop, which a handler could not do safely. It is started after the listeners are bound
    // and the routes added.
    std::thread watcher([&] {
        int received = 0;
        sigwait(&signals, &received);
        log.Write(LogLevel::Info, "stopping", {{"signal", std::to_string(received)}});
        http.Stop();
    });
    server::Housekeeping housekeeping(store, settings);
    housekeeping.Start(milliseconds(options.housekeepingInterval),
                       [&log](const server::HousekeepingPass& pass) {
                           // A pass that removed nothing stays silent, or an idle server would
                           // write a line every 60 seconds.
                           if (pass.sessions > 0 || pass.events > 0 || pass.counters > 0) {
                               log.Write(LogLevel::Info, "pruned",
                                         {{"sessions", std::to_string(pass.sessions)},
                                          {"events", std::to_string(pass.events)},
                                          {"counters", std::to_string(pass.counters)}});
                           }
                       });
    if (mailer) {
        // The interval drives the retries, while a new mail wakes the mailer earlier through
        // mailQueued. A pass with 5 sent and 1 retried is logged as a warning, one with 5 sent and
        // nothing else as information.
        mailer->Start(milliseconds(options.mailInterval), [&log](const server::mail::MailPass& p) {
            log.Write(p.retried > 0 || p.givenUp > 0 ? LogLevel::Warning : LogLevel::Info, "mail",
                      {{"sent", std::to_string(p.sent)},
                       {"retried", std::to_string(p.retried)},
                       {"given_up", std::to_string(p.givenUp)},
                       {"last_error", p.lastError}});
        });
    }
    // Blocks this thread for the life of the server, until Stop is called or listening fails.
    http.Run();
    // The workers are stopped here explicitly, while the store, the relay and the log they use
    // still exist.
    if (mailer) {
        mailer->Stop();
    }
    housekeeping.Stop();
    // Run also ends without a signal (a listen failure): wake the watcher to join it.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // After a normal stop the watcher has already had its signal, and the extra SIGTERM does no
    // harm because it is blocked there too. After a listen failure it is what sigwait returns, so
    // a "stopping" line appears in that case as well. The join is required: destroying a joinable
    // std::thread terminates the process.
    watcher.join();
    // Ends the sampling before the last line is logged; on a null pointer this does nothing.
    sampler.reset();
    log.Write(LogLevel::Info, "stopped");
    return 0;
}

}  // namespace

// The parser keeps references to the option fields and writes to them after this function has
// returned, so the structs are shared and the returned function keeps them alive. The caller must
// hold on to that function while it parses. Nothing is opened or started until it is called.
Runner AddServeCommand(CLI::App& app, std::shared_ptr<CommonOptions> common) {
    auto options = std::make_shared<ServeOptions>();
    auto* serve = app.add_subcommand("serve", "Serve the backend API over HTTP");
    // --db, --title-id, --assets and --full-sync write to the struct shared with the caller; the
    // other flags write to the options of this command.
    serve
        ->add_option("--db", common->db,
                     "SQLite database file (created when missing), or a postgresql:// URL")
        ->required();
    serve
        ->add_option("--db-connections", options->dbConnections,
                     "Connections to the database the request threads share")
        ->check(CLI::PositiveNumber);
    // Zero is allowed here, unlike for the intervals and timeouts below, which must be positive.
    serve
        ->add_option("--db-retry-seconds", options->dbRetrySeconds,
                     "PostgreSQL: how long a transaction that conflicts with another is run "
                     "again before the request fails")
        ->check(CLI::NonNegativeNumber);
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
    serve->add_option("--trusted-proxy", options->trustedProxies,
                      "IP address of a load balancer in front: its X-Forwarded-For names the "
                      "player (repeatable; nobody else's is believed)");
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
    serve->add_flag("--create-db", options->createDb,
                    "Begin a new database in an existing empty file (refused otherwise)");
    // The check matters because Serve compares with "min" alone and would take any other word as
    // interactive.
    serve
        ->add_option("--password-cost", options->passwordCost,
                     "Argon2id cost: interactive, or min (tests only)")
        ->check(CLI::IsMember({"interactive", "min"}));
    serve->add_option("--admin-listen", options->adminListen,
                      "ADDRESS:PORT of the operator's listener: /metrics, /healthz, /readyz, "
                      "the dashboard (default: none; keep it off the players' network)");
    serve->add_option("--log-format", options->logFormat, "json (one object a line) or text")
        ->check(CLI::IsMember({"json", "text"}));
    serve->add_flag("--no-request-log", options->noRequestLog,
                    "Log no line per request (failures and events still are)");
    serve
        ->add_option("--history-interval", options->historyInterval,
                     "Seconds between the dashboard's samples (it keeps 360)")
        ->check(CLI::PositiveNumber);
    serve
        ->add_option("--event-retention-days", options->eventRetentionDays,
                     "Days player events are kept (0: for ever)")
        ->check(CLI::NonNegativeNumber);
    serve
        ->add_option("--housekeeping-interval", options->housekeepingInterval,
                     "Seconds between removals of expired sessions and old player events")
        ->check(CLI::PositiveNumber);
    // The upper bound of 65536 MiB is 64 GiB, which fits easily in the 64-bit byte count Serve
    // computes.
    serve
        ->add_option("--wal-limit-mib", options->walLimitMiB,
                     "Bound of the write-ahead log file under continuous writes, in MiB")
        ->check(CLI::Range(1.0, 65536.0));
    serve->add_option("--smtp-url", options->smtpUrl,
                      "The mail relay: smtp://HOST:PORT (STARTTLS when offered) or "
                      "smtps://HOST:PORT (default: none; mails wait in the outbox)");
    serve->add_option("--smtp-user", options->smtpUser, "The user the relay knows this server by");
    serve->add_option("--smtp-password-file", options->smtpPasswordFile,
                      "A file whose first line is the relay's password (default: "
                      "$QUORVALE_SMTP_PASSWORD)");
    serve->add_option("--mail-from", options->mailFrom, "The sender address of the mails");
    serve->add_flag("--smtp-require-tls", options->smtpRequireTls,
                    "Send nothing to a smtp:// relay that does not offer STARTTLS");
    serve
        ->add_option("--mail-interval", options->mailInterval,
                     "Seconds between tries of the mails the relay refused")
        ->check(CLI::PositiveNumber);
    serve->add_flag("--full-sync", common->fullSync,
                    "fsync every commit (survives power loss; slower)");
    // Checked after parsing, when both values are known. The comparison is true when exactly one
    // of the two is given; neither or both pass. Exceptions from here and from Serve go on to
    // whoever calls the function.
    return [common, options] {
        if (options->tlsCert.empty() != options->tlsKey.empty()) {
            throw std::runtime_error("--tls-cert and --tls-key go together");
        }
        return Serve(*common, *options);
    };
}

}  // namespace quorvale_server
