// The SQLite store itself: schema versions and the database's own guards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

namespace server::store {
namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvale-store-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        options_.path = (folder_ / "store.db").string();
        options_.connections = 2;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    SqliteOptions options_;
};

TEST_F(StoreTest, SchemaIsMigratedOnceAndKeptAcrossReopening) {
    {
        SqliteStore store(options_);
        EXPECT_EQ(store.SchemaVersion(), CurrentSchemaVersion());
        store.Write([](Transaction& tx) { tx.SetSetting("kept", "yes"); });
    }
    SqliteStore reopened(options_);
    EXPECT_EQ(reopened.SchemaVersion(), CurrentSchemaVersion());
    std::optional<std::string> kept;
    reopened.Read([&](Transaction& tx) { kept = tx.Setting("kept"); });
    EXPECT_EQ(kept, "yes");
}

TEST_F(StoreTest, DatabaseOfANewerServerIsRefused) {
    { SqliteStore store(options_); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(options_.path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(SqliteStore store(options_), StoreError);
}

TEST_F(StoreTest, CodesAreNeverReusedAndFailedWorkIsRolledBack) {
    SqliteStore store(options_);
    bool first = false, second = false;
    store.Write([&](Transaction& tx) {
        first = tx.ClaimUniqueCode("ABCDEFGHJKMN", "k1");
        second = tx.ClaimUniqueCode("ABCDEFGHJKMN", "k2");
    });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    EXPECT_THROW(store.Write([](Transaction& tx) {
        tx.SetStock("item", 3);
        throw std::runtime_error("refused half-way");
    }),
                 std::runtime_error);
    std::optional<std::int64_t> stock;
    store.Read([&](Transaction& tx) { stock = tx.Stock("item"); });
    EXPECT_FALSE(stock);
}

TEST_F(StoreTest, ConcurrentWritesCommitAloneOrFailAlone) {
    // Writes from many threads share commits; a write that throws must take nothing with it
    // and leave the others of its commit in place.
    options_.connections = 4;
    SqliteStore store(options_);
    constexpr int THREADS = 16;
    constexpr int WRITES = 40;
    std::vector<std::thread> threads;
    std::atomic<int> refusedSeen{0};
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < WRITES; ++i) {
                std::string key = std::to_string(t) + "-" + std::to_string(i);
                try {
                    store.Write([&](Transaction& tx) {
                        tx.SetStock(key, i);
                        if (i % 2 == 1) {
                            throw std::runtime_error("refused");
                        }
                    });
                } catch (const std::runtime_error&) {
                    ++refusedSeen;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(refusedSeen, THREADS * WRITES / 2);
    int kept = 0, leaked = 0;
    store.Read([&](Transaction& tx) {
        for (int t = 0; t < THREADS; ++t) {
            for (int i = 0; i < WRITES; ++i) {
                auto stock = tx.Stock(std::to_string(t) + "-" + std::to_string(i));
                if (i % 2 == 0 && stock == i) {
                    ++kept;
                }
                if (i % 2 == 1 && stock) {
                    ++leaked;
                }
            }
        }
    });
    EXPECT_EQ(kept, THREADS * WRITES / 2);
    EXPECT_EQ(leaked, 0);
}

TEST_F(StoreTest, TheLogStaysUnderItsLimitThroughSustainedWritesAndReads) {
    // Writers and readers never pause, so some reader is always inside the log; the log must
    // still start afresh and its file stay within the limit, far below what is written.
    constexpr std::int64_t LIMIT = 2 * 1024 * 1024;
    options_.connections = 6;
    options_.walLimitBytes = LIMIT;
    SqliteStore store(options_);
    constexpr int WRITERS = 4;
    constexpr int WRITES = 3000;
    const std::string value(2048, 'v');
    std::atomic<bool> writing{true};
    std::atomic<std::int64_t> largest{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            while (writing) {
                store.Read([](Transaction& tx) { tx.Setting("w0-0"); });
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < WRITES; ++i) {
                store.Write([&](Transaction& tx) {
                    tx.SetSetting("w" + std::to_string(w) + "-" + std::to_string(i % 64), value);
                });
                if (w == 0) {
                    largest = std::max(largest.load(), store.Stats().walBytes);
                }
            }
        });
    }
    for (auto& t : writers) {
        t.join();
    }
    writing = false;
    for (auto& t : threads) {
        t.join();
    }
    const std::int64_t written = std::int64_t{WRITERS} * WRITES * 2048;
    ASSERT_GT(written, 10 * LIMIT);
    EXPECT_LE(largest.load(), LIMIT);
    EXPECT_LE(store.Stats().walBytes, LIMIT);
}

}  // namespace
}  // namespace server::store
