// A process killed in the middle of writing leaves the store whole: the value read afterwards
// is exactly one of the values that were committed, and the store opens and takes writes.
// The writer is a forked child; the parent kills it after it reports a number of commits, at
// a point inside a later commit chosen by watching the write-ahead log grow.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;

constexpr int ROUNDS = 20;
constexpr std::size_t VALUE_SIZE = 256 * 1024;  // 64 pages: a torn write would show.
// How many times the parent looks at the log's size before it kills the writer regardless.
constexpr int POLL_LIMIT = 200'000;

std::string Pattern(char seed) {
    std::string value(VALUE_SIZE, '\0');
    for (std::size_t i = 0; i < value.size(); ++i) {
        value[i] = static_cast<char>(seed + static_cast<char>(i % 23));
    }
    return value;
}

// Child side: writes the two values in turn, each Set its own commit, and reports through
// `signalFd` once `writesBeforeSignal` commits are done; then keeps writing until killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int writesBeforeSignal,
                                   int signalFd, const std::string& first,
                                   const std::string& second) {
    try {
        PreferenceStore store(folder);
        for (long i = 0;; ++i) {
            store.SetString("value", i % 2 == 0 ? first : second);
            store.SetInt("count", static_cast<int>(i));
            if (i + 1 == writesBeforeSignal) {
                char byte = 1;
                if (::write(signalFd, &byte, 1) != 1) {
                    ::_exit(3);
                }
            }
        }
    } catch (...) {
        ::_exit(2);
    }
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Returns once the write-ahead log has grown by `growth` bytes: the log grows only while a
// commit writes its pages, so the kill that follows lands inside a commit, at an offset that
// varies with `growth`.
void WaitForLogGrowth(const std::filesystem::path& log, std::uintmax_t growth) {
    const std::uintmax_t target = SizeOf(log) + growth;
    for (int poll = 0; poll < POLL_LIMIT && SizeOf(log) < target; ++poll) {
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(CrashSafetyTest, KilledWriterLeavesACommittedValue) {
    TempFolder folder;
    const std::string first = Pattern('a');
    const std::string second = Pattern('A');
    {
        PreferenceStore store(folder.path());
        store.SetString("value", first);
    }
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Few enough writes that the log is not yet checkpointed and rewound.
        const int writesBeforeSignal = 1 + (round * 5) % 12;
        const std::uintmax_t logGrowth = (round * 53 * 1024) % VALUE_SIZE;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteUntilKilled(folder.path(), writesBeforeSignal, pipeFds[1], first, second);
        }
        ::close(pipeFds[1]);
        char byte = 0;
        ssize_t got = ::read(pipeFds[0], &byte, 1);
        if (got == 1) {
            WaitForLogGrowth(folder / "preferences.sqlite-wal", logGrowth);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_EQ(got, 1) << "the writer ended early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        PreferenceStore store(folder.path());
        const std::string value = store.GetString("value");
        EXPECT_TRUE(value == first || value == second) << "size " << value.size();
        // At least the signalled number of writes had committed before the kill.
        EXPECT_GE(store.GetInt("count", -1), writesBeforeSignal - 1);
        EXPECT_EQ(IntegrityCheck(store.file()), "ok");
        store.SetInt("afterCrash", round);
        EXPECT_EQ(store.GetInt("afterCrash", -1), round);
        store.DeleteKey("count");
    }
}

}  // namespace
}  // namespace engine
