// The preference store's write path against SQLite used directly. A 4 KiB string is set and
// flushed through the store, and upserted by a prepared statement on a connection with the
// same pragmas, then checkpointed the same way, so both reach the same durability.
// BM_StoreVsRawSqlite alternates the two in one loop and reports each one's mean time and their
// ratio (the store's overhead; target below 2). The journal-mode variants show why the store
// uses a write-ahead log: a commit without sync is cheap, and durability is paid for on Flush,
// while a rollback journal with full sync pays two or more syncs on every Set.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/support/BenchFolder.h"
#include "engine/storage/PreferenceStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Two values taken in turn: SQLite skips rewriting a row whose bytes do not change, so setting
// the same value again would measure nothing.
const std::string VALUES[2] = {std::string(4096, 'v'), std::string(4096, 'w')};

const std::string& ValueFor(std::int64_t iteration) {
    return VALUES[iteration % 2];
}

using benchsupport::BenchFolder;

enum class Journal { WalNormal, RollbackFull };

// The same table and pragmas as the store, driven by hand.
class RawSqlite {
public:
    RawSqlite(const std::filesystem::path& file, Journal journal) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        Execute(journal == Journal::WalNormal ? "PRAGMA journal_mode=WAL"
                                              : "PRAGMA journal_mode=DELETE");
        Execute(journal == Journal::WalNormal ? "PRAGMA synchronous=NORMAL"
                                              : "PRAGMA synchronous=FULL");
        Execute(
            "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL,"
            " type INTEGER NOT NULL, value) WITHOUT ROWID");
        if (sqlite3_prepare_v3(db_,
                               "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3)"
                               " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                               " value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    ~RawSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void Upsert(const std::string& key, const std::string& value) {
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, 3);
        sqlite3_bind_text64(upsert_, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }

    void Checkpoint() {
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }

private:
    void Execute(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_StoreVsRawSqlite(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.path());
    RawSqlite raw(folder.path() / "raw.sqlite", Journal::WalNormal);
    const std::string key = "profile";
    Clock::duration storeTime{};
    Clock::duration rawTime{};
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const std::string& value = ValueFor(iteration++);
        Clock::time_point start = Clock::now();
        store.SetString(key, value);
        store.Flush();
        Clock::time_point middle = Clock::now();
        raw.Upsert(key, value);
        raw.Checkpoint();
        Clock::time_point end = Clock::now();
        storeTime += middle - start;
        rawTime += end - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double storeUs =
        std::chrono::duration<double, std::micro>(storeTime).count() / iterations;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / iterations;
    state.counters["store_us"] = storeUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = storeUs / rawUs;
}

void BM_StoreSetStringFlush(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.path());
    std::int64_t iteration = 0;
    for (auto _ : state) {
        store.SetString("profile", ValueFor(iteration++));
        store.Flush();
    }
}

void BM_StoreSetString(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.path());
    std::int64_t iteration = 0;
    for (auto _ : state) {
        store.SetString("profile", ValueFor(iteration++));
    }
}

// Arg 0: write-ahead log, no sync per commit; 1: the same, checkpointed after every commit
// (the store's Set + Flush); 2: rollback journal with full sync on every commit.
void BM_RawSqliteUpsert(benchmark::State& state) {
    BenchFolder folder;
    const bool rollback = state.range(0) == 2;
    const bool checkpoint = state.range(0) == 1;
    RawSqlite raw(folder.path() / "raw.sqlite",
                  rollback ? Journal::RollbackFull : Journal::WalNormal);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        raw.Upsert("profile", ValueFor(iteration++));
        if (checkpoint) {
            raw.Checkpoint();
        }
    }
}

BENCHMARK(BM_StoreVsRawSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetStringFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteUpsert)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
