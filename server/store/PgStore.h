#pragma once
// The PostgreSQL backend of `Store`, for a service of several server processes on one
// database. A pool of connections sized by a setting (each call borrows one for its
// transaction), prepared statements cached per connection and bound by parameters only, and
// the schema brought up to date by the numbered migrations when the store opens. A write runs
// SERIALIZABLE and a read in one REPEATABLE READ snapshot, so the service's read-then-write
// rules hold across processes. A keyed write (Store::WriteKeyed: sign-ups and sign-ins) runs
// REPEATABLE READ too: its rules rest on unique keys and on the rows it changes, which the
// database guards at that level, and it takes none of the predicate locks that make every
// concurrent sign-up conflict with every other under SERIALIZABLE. A transaction the database
// aborts for a serialization conflict or a deadlock (a keyed write also for a unique key that
// another took meanwhile) is rolled back and its work run again from the start after a random
// wait, until a time bound. A work therefore does nothing outside its transaction (it already
// must not, since a failed one is rolled back). A connection found broken (the database
// restarted) is opened again on its next use.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace server::store {

struct PgOptions {
    // A libpq connection string or URL: postgresql://user@host:port/database?...
    std::string url;
    std::size_t connections = 8;
    // How long, from its first attempt, a transaction aborted for a conflict is run again
    // before the conflict is reported as the call's failure.
    std::chrono::milliseconds retryFor{5000};
    // Told on the calling thread, for the operator's metrics; either may be empty. Every
    // borrowed connection, with how long the call waited for it in seconds; every conflict,
    // with whether the work runs again or the conflict outlasted `retryFor`.
    std::function<void(double waitSeconds)> onPoolWait;
    std::function<void(bool givenUp)> onConflict;
};

// What the pool and the retries have come to since the store opened.
struct PgStats {
    std::size_t connections = 0;  // the pool's size
    std::size_t inUse = 0;        // borrowed now
    std::size_t retries = 0;      // conflicts after which the work ran again
    std::size_t givenUp = 0;      // conflicts that outlasted the retry time
};

// Whether `db` names a PostgreSQL database rather than a SQLite file.
bool IsPostgresUrl(const std::string& db);

class PgStore final : public Store {
public:
    // Connects the pool and migrates the schema; throws StoreError.
    explicit PgStore(const PgOptions& options);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    void Write(const std::function<void(Transaction&)>& work) override;
    void WriteKeyed(const std::function<void(Transaction&)>& work) override;
    void Read(const std::function<void(Transaction&)>& work) override;
    StoreStatus Status() override;
    // A counter is one statement without a transaction around it: the upsert is atomic by
    // itself, and concurrent ones on a row wait for each other instead of failing.
    std::int64_t AddToCounter(const CounterWindow& window, std::int64_t amount) override;
    std::int64_t CounterValue(const CounterWindow& window) override;
    void ClearCounter(const std::string& name, std::int64_t windowSeconds) override;

    int SchemaVersion() const { return schemaVersion_; }
    PgStats Stats() const;

    class Connection;

private:
    // Which failures a call runs again: conflicts, and for a keyed write unique keys taken.
    enum class Retry { Conflicts, ConflictsAndTakenKeys };

    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    // Runs `attempt` on a borrowed connection until it succeeds, fails for good, or its
    // conflicts outlast the retry time; the connection goes back to the pool between attempts.
    void Retrying(Retry retry, const std::function<void(Connection&)>& attempt);
    void Run(const char* begin, Retry retry, const std::function<void(Transaction&)>& work);
    // One statement in autocommit, on a pooled connection.
    void RunStatement(const std::function<void(Transaction&)>& statement);

    PgOptions options_;
    int schemaVersion_ = 0;
    mutable std::mutex mutex_;  // guards idle_ and stats_
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    PgStats stats_;
};

}  // namespace server::store
