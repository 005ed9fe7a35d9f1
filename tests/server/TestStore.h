#pragma once
// The store a server test runs on. By default a SQLite file in the test's folder; with
// QUORVALE_TEST_STORE=postgresql a database of its own, created for the test on the cluster
// QUORVALE_TEST_PG names (scripts/with-postgres starts one) and dropped after. A PostgreSQL
// run without QUORVALE_TEST_PG fails: a missing cluster must never pass as a green run.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "server/store/Store.h"

namespace server::test {

class TestStore {
public:
    // True when the tests of this process run on PostgreSQL.
    static bool OnPostgres();

    // Opens the store; throws std::runtime_error when PostgreSQL is asked for and unavailable.
    TestStore(const std::filesystem::path& folder, std::size_t connections = 8);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    store::Store& Get() { return *store_; }
    // How many rows a table of the schema holds, read past the store (its own connection).
    std::int64_t CountRows(const std::string& table);
    // Runs one statement of the test's own (no outside input) directly on the database.
    void Execute(const std::string& sql);
    // Closes the store and opens it again on the same database.
    void Reopen();
    // A second store on the same database, as another server process opens it.
    std::unique_ptr<store::Store> OpenAnother();

private:
    void Open();

    std::filesystem::path folder_;
    std::size_t connections_;
    std::string pgAdminUrl_;  // the cluster's maintenance database
    std::string pgDatabase_;  // this test's database
    std::string pgUrl_;
    std::unique_ptr<store::Store> store_;
};

}  // namespace server::test
