#pragma once
// The SQLite backend of `Store`: one database file in WAL mode, a pool of connections shared
// by the request threads (each call borrows one for its transaction), a busy timeout, prepared
// statements cached per connection, and the schema brought up to date by numbered migrations
// when the store opens. Writers take the write lock at BEGIN (IMMEDIATE), so two writers never
// deadlock on a lock upgrade.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace server::store {

struct SqliteOptions {
    std::string path;
    // FULL survives power loss; NORMAL survives a crash of the process (WAL), and is faster.
    bool fullSync = false;
    int busyTimeoutMs = 5000;
    std::size_t connections = 8;
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStore final : public Store {
public:
    // Opens or creates the file and migrates its schema; throws StoreError.
    explicit SqliteStore(const SqliteOptions& options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Write(const std::function<void(Transaction&)>& work) override;
    void Read(const std::function<void(Transaction&)>& work) override;

    // The schema version after opening (the number of migrations applied).
    int SchemaVersion() const { return schemaVersion_; }

    class Connection;

private:
    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    void Run(bool write, const std::function<void(Transaction&)>& work);

    SqliteOptions options_;
    int schemaVersion_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace server::store
