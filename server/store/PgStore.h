#pragma once
// The PostgreSQL backend of `Store`, for a service of several server processes on one
// database. A pool of connections sized by a setting (each call borrows one for its
// transaction), prepared statements cached per connection and bound by parameters only, and
// the schema brought up to date by the numbered migrations when the store opens. A write runs
// SERIALIZABLE and a read in one REPEATABLE READ snapshot, so the service's read-then-write
// rules hold across processes; a transaction the database aborts for a serialization conflict
// or a deadlock is rolled back and its work run again from the start, up to a bound. A work
// therefore does nothing outside its transaction (it already must not, since a failed one is
// rolled back). A connection found broken (the database restarted) is opened again on its
// next use.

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
    // How many times a transaction aborted for a serialization conflict is run again.
    int retries = 20;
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
    void Read(const std::function<void(Transaction&)>& work) override;
    StoreStatus Status() override;
    // A counter is one statement without a transaction around it: the upsert is atomic by
    // itself, and concurrent ones on a row wait for each other instead of failing.
    std::int64_t AddToCounter(const CounterWindow& window, std::int64_t amount) override;
    std::int64_t CounterValue(const CounterWindow& window) override;
    void ClearCounter(const std::string& name, std::int64_t windowSeconds) override;

    int SchemaVersion() const { return schemaVersion_; }
    // Serialization conflicts met and run again since the store opened.
    std::size_t Retries() const;

    class Connection;

private:
    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    void Run(const char* begin, const std::function<void(Transaction&)>& work);
    // One statement in autocommit, on a pooled connection.
    void RunStatement(const std::function<void(Transaction&)>& statement);

    PgOptions options_;
    int schemaVersion_ = 0;
    mutable std::mutex mutex_;  // guards idle_ and retries_
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t retries_ = 0;
};

}  // namespace server::store
