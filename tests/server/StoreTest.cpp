// The SQLite store itself: schema versions and the database's own guards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

namespace server::store {
namespace {

// The fixture holds only the options, not a store. Tests open stores themselves, as locals, so
// they can close and reopen the same file, and the last one is gone before TearDown deletes the
// folder.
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
    // user_version is an integer SQLite keeps in the database file. 99 is far above the 1 this
    // store writes, so the file looks like the work of a later schema.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(SqliteStore store(options_), StoreError);
}

TEST_F(StoreTest, CodesAreNeverReusedAndFailedWorkIsRolledBack) {
    SqliteStore store(options_);
    bool first = false, second = false;
    store.Write([&](Transaction& tx) {
        first = tx.ClaimUniqueCode("ABCDEFGHJKMN", "k1");
        // A repeated claim answers false and does not throw, even under another second argument,
        // so the surrounding write still completes.
        second = tx.ClaimUniqueCode("ABCDEFGHJKMN", "k2");
    });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    EXPECT_THROW(store.Write([](Transaction& tx) {
        // The stock is set before the throw so that there is something to undo.
        tx.SetStock("item", 3);
        throw std::runtime_error("refused half-way");
    }),
                 std::runtime_error);
    std::optional<std::int64_t> stock;
    store.Read([&](Transaction& tx) { stock = tx.Stock("item"); });
    // Empty, not 0: the row itself must be gone.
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
        // t is copied because the loop goes on changing it; the rest can be taken by reference,
        // since the threads are joined before those locals end.
        threads.emplace_back([&, t] {
            for (int i = 0; i < WRITES; ++i) {
                // Each write has its own key, such as 3-7 for write 7 of thread 3, so a lost or
                // leaked row cannot be hidden by another write.
                std::string key = std::to_string(t) + "-" + std::to_string(i);
                try {
                    store.Write([&](Transaction& tx) {
                        tx.SetStock(key, i);
                        if (i % 2 == 1) {
                            throw std::runtime_error("refused");
                        }
                    });
                } catch (const std::runtime_error&) {
                    // Caught inside the thread, because an exception leaving a thread's function
                    // ends the process.
                    ++refusedSeen;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Odd values of i are refused, 20 of 40 in each thread, which makes 320 over 16 threads.
    EXPECT_EQ(refusedSeen, THREADS * WRITES / 2);
    int kept = 0, leaked = 0;
    store.Read([&](Transaction& tx) {
        for (int t = 0; t < THREADS; ++t) {
            for (int i = 0; i < WRITES; ++i) {
                auto stock = tx.Stock(std::to_string(t) + "-" + std::to_string(i));
                // An absent row does not equal i, not even for i = 0, where a stored 0 is
                // required.
                if (i % 2 == 0 && stock == i) {
                    ++kept;
                }
                // Whatever value is found under a refused key counts as a leak.
                if (i % 2 == 1 && stock) {
                    ++leaked;
                }
            }
        }
    });
    EXPECT_EQ(kept, THREADS * WRITES / 2);
    EXPECT_EQ(leaked, 0);
}

TEST_F(StoreTest, WritesThatDoNotWaitAreToldOnlyAfterTheirCommitAndFailAlone) {
    // Waiting and not waiting writes share commits. A write that does not wait must be told
    // only once its row is in the database as another connection sees it, and a failed one
    // must be told its error and take nothing, with the writes of its commit in place.
    options_.connections = 4;
    SqliteStore store(options_);
    ASSERT_TRUE(store.WritesWithoutWaiting());
    sqlite3* observer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(options_.path.c_str(), &observer, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(observer, 5000);
    std::mutex observed;
    auto committed = [&](const std::string& key) {
        std::lock_guard lock(observed);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(observer, "SELECT remaining FROM reward_stock WHERE reward_key = ?", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    };
    constexpr int THREADS = 8;
    constexpr int WRITES = 60;
    constexpr int NOT_WAITING = THREADS * WRITES * 2 / 3;  // i % 3 != 0
    std::atomic<int> told{0}, toldEarly{0}, failedSeen{0}, failedKept{0};
    std::mutex doneMutex;
    std::condition_variable allTold;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < WRITES; ++i) {
                std::string key = std::to_string(t) + "-" + std::to_string(i);
                auto work = [key, i](Transaction& tx) {
                    tx.SetStock(key, i);
                    if (i % 2 == 1) {
                        throw std::runtime_error("refused");
                    }
                };
                if (i % 3 == 0) {
                    try {
                        store.Write(work);
                    } catch (const std::runtime_error&) {
                        ++failedSeen;
                    }
                    continue;
                }
                store.WriteThen(work, [&, key, i](std::exception_ptr error) {
                    const bool fails = i % 2 == 1;
                    if (fails != static_cast<bool>(error)) {
                        ++toldEarly;  // told the wrong outcome
                    } else if (fails) {
                        ++failedSeen;
                        failedKept += committed(key) ? 1 : 0;
                    } else if (!committed(key)) {
                        ++toldEarly;
                    }
                    std::lock_guard lock(doneMutex);
                    if (++told == NOT_WAITING) {
                        allTold.notify_all();
                    }
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    {
        std::unique_lock lock(doneMutex);
        ASSERT_TRUE(
            allTold.wait_for(lock, std::chrono::seconds(20), [&] { return told == NOT_WAITING; }));
    }
    sqlite3_close(observer);
    EXPECT_EQ(toldEarly, 0);
    EXPECT_EQ(failedKept, 0);
    EXPECT_EQ(failedSeen, THREADS * WRITES / 2);
    int kept = 0, leaked = 0;
    store.Read([&](Transaction& tx) {
        for (int t = 0; t < THREADS; ++t) {
            for (int i = 0; i < WRITES; ++i) {
                auto stock = tx.Stock(std::to_string(t) + "-" + std::to_string(i));
                kept += i % 2 == 0 && stock == i ? 1 : 0;
                leaked += i % 2 == 1 && stock ? 1 : 0;
            }
        }
    });
    EXPECT_EQ(kept, THREADS * WRITES / 2);
    EXPECT_EQ(leaked, 0);
}

TEST_F(StoreTest, AWriteThatDoesNotWaitReturnsWhileAnotherBatchRuns) {
    // The caller of a write that does not wait goes on while the commit in front of it is still
    // running; its write is then run and told by the store.
    SqliteStore store(options_);
    std::promise<void> entered, release;
    std::thread writer([&] {
        store.Write([&](Transaction& tx) {
            tx.SetStock("first", 1);
            entered.set_value();
            release.get_future().wait();
        });
    });
    entered.get_future().wait();
    std::promise<bool> told;
    store.WriteThen([](Transaction& tx) { tx.SetStock("second", 2); },
                    [&](std::exception_ptr error) { told.set_value(!error); });
    auto outcome = told.get_future();
    EXPECT_EQ(outcome.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    release.set_value();
    writer.join();
    ASSERT_EQ(outcome.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(outcome.get());
    std::optional<std::int64_t> second;
    store.Read([&](Transaction& tx) { second = tx.Stock("second"); });
    EXPECT_EQ(second, 2);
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

TEST_F(StoreTest, ALimitTooLargeToReachLeavesTheLogToGrow) {
    // A limit of more pages than an int counts once wrapped to a negative mark, which restarted
    // the log after every write: its file never grew past one write's pages.
    options_.walLimitBytes = std::int64_t{1} << 50;
    SqliteStore store(options_);
    const std::string value(4096, 'v');
    for (int i = 0; i < 300; ++i) {
        store.Write([&](Transaction& tx) { tx.SetSetting("k" + std::to_string(i), value); });
    }
    // 300 values of a page each, far below the step that starts a passive checkpoint.
    EXPECT_GT(store.Stats().walBytes, 300 * 4096);
}

}  // namespace
}  // namespace server::store
