/*
 * Gives a test a store on SQLite or PostgreSQL behind one interface. The constructor picks the
 * backend from the environment; from then on a non-empty pgUrl_ means PostgreSQL, and the other
 * methods branch on it. The store itself is opened through OpenAnother, while CountRows and
 * Execute go around it on short-lived connections, so they see only what has been committed. On
 * PostgreSQL the destructor drops the database.
 */
#include "tests/server/TestStore.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "server/store/PgStore.h"
#include "server/store/SqliteStore.h"

namespace server::test {
namespace {

// Connects for this one statement. firstValue takes the first column of the first row and stays
// untouched when no row comes back.
void PgExecute(const std::string& url, const std::string& sql, std::int64_t* firstValue = nullptr) {
    PGconn* db = PQconnectdb(url.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        std::string message = PQerrorMessage(db);
        PQfinish(db);
        throw std::runtime_error("cannot connect to the test cluster: " + message);
    }
    PGresult* result = PQexec(db, sql.c_str());
    const auto status = PQresultStatus(result);
    // Copied here because PQclear frees the text the result owns.
    std::string message = PQresultErrorMessage(result);
    if (firstValue != nullptr && status == PGRES_TUPLES_OK && PQntuples(result) > 0) {
        *firstValue = std::stoll(PQgetvalue(result, 0, 0));
    }
    PQclear(result);
    PQfinish(db);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error("test cluster: " + message + " in: " + sql);
    }
}

void SqliteExecute(const std::string& path, const std::string& sql,
                   std::int64_t* firstValue = nullptr) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    // Another connection may hold a lock on the file; wait up to 5000 ms for it before SQLITE_BUSY
    // is reported.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::string message;
    if (rc == SQLITE_OK) {
        // A single step runs a statement without rows to its end and takes a query to its first
        // row.
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && firstValue != nullptr) {
            *firstValue = sqlite3_column_int64(stmt, 0);
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The text belongs to the connection, so it is copied before the close below.
        message = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!message.empty()) {
        throw std::runtime_error("sqlite: " + message + " in: " + sql);
    }
}

}  // namespace

bool TestStore::OnPostgres() {
    const char* kind = std::getenv("QUORVALE_TEST_STORE");
    return kind != nullptr && std::string(kind) == "postgresql";
}

TestStore::TestStore(const std::filesystem::path& folder, std::size_t connections)
    : folder_(folder), connections_(connections) {
    if (OnPostgres()) {
        const char* cluster = std::getenv("QUORVALE_TEST_PG");
        if (cluster == nullptr || *cluster == '\0') {
            throw std::runtime_error(
                "QUORVALE_TEST_STORE=postgresql but QUORVALE_TEST_PG is not set: run the tests "
                "under scripts/with-postgres (or leave out the `postgres` label: ctest -LE "
                "postgres)");
        }
        pgAdminUrl_ = cluster;
        const auto scheme = pgAdminUrl_.find("://");
        const auto slash = pgAdminUrl_.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (scheme == std::string::npos || slash == std::string::npos) {
            throw std::runtime_error(
                "QUORVALE_TEST_PG must be a postgresql:// URL with a database");
        }
        std::random_device seed;
        pgDatabase_ = "quorvale_test_" + std::to_string(seed()) + "_" + std::to_string(seed());
        pgUrl_ = pgAdminUrl_.substr(0, slash + 1) + pgDatabase_;
        // The name is our own digits.
        PgExecute(pgAdminUrl_, "CREATE DATABASE " + pgDatabase_);
    }
    Open();
}

TestStore::~TestStore() {
    // The store closes its connections before the database under it is dropped; FORCE ends
    // sessions still left, such as those of a store from OpenAnother.
    store_.reset();
    if (!pgDatabase_.empty()) {
        try {
            PgExecute(pgAdminUrl_, "DROP DATABASE IF EXISTS " + pgDatabase_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The cluster goes with its temporary folder anyway.
        }
    }
}

void TestStore::Open() {
    store_ = OpenAnother();
}

std::unique_ptr<store::Store> TestStore::OpenAnother() {
    if (!pgUrl_.empty()) {
        store::PgOptions options;
        options.url = pgUrl_;
        options.connections = connections_;
        return std::make_unique<store::PgStore>(options);
    }
    store::SqliteOptions options;
    options.path = (folder_ / "backend.db").string();
    options.connections = connections_;
    return std::make_unique<store::SqliteStore>(options);
}

// The old store is gone before the new one opens, so a reference taken from Get() earlier must not
// be used afterwards.
void TestStore::Reopen() {
    store_.reset();
    Open();
}

std::int64_t TestStore::CountRows(const std::string& table) {
    std::int64_t rows = -1;
    const std::string sql = "SELECT COUNT(*) FROM " + table;
    if (!pgUrl_.empty()) {
        PgExecute(pgUrl_, sql, &rows);
    } else {
        SqliteExecute((folder_ / "backend.db").string(), sql, &rows);
    }
    return rows;
}

void TestStore::Execute(const std::string& sql) {
    if (!pgUrl_.empty()) {
        PgExecute(pgUrl_, sql);
    } else {
        SqliteExecute((folder_ / "backend.db").string(), sql);
    }
}

}  // namespace server::test
