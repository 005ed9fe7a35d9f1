// Protected values: sealed under the device key at rest, readable only with that key and only
// under the key name they were written for; every failure reads as absent and is logged by key
// name, never with the value.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;

// A distinctive text, so that finding it in a stored value or a log line can only mean the secret
// was written there.
constexpr const char* SECRET = "hunter2-session-ticket";

// Direct access to the store's table, standing in for someone editing the file.
class RawRows {
public:
    explicit RawRows(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    // sqlite3_close refuses to close a connection that still has statements, so each method
    // finalizes its own before it returns.
    ~RawRows() { sqlite3_close(db_); }
    RawRows(const RawRows&) = delete;
    RawRows& operator=(const RawRows&) = delete;

    // Returns the stored bytes as they are, or an empty string when the key has no row. The length
    // of -1 binds the key up to its first NUL, so keys with a NUL inside cannot be looked up here.
    std::string Value(const std::string& key) {
        sqlite3_stmt* statement = Prepare("SELECT value FROM preferences WHERE key = ?1");
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The column's memory belongs to the statement and is gone once that is finalized, so
            // the bytes are copied out first.
            value.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return value;
    }

    // Replaces only the value column of an existing row and leaves its other columns as the store
    // wrote them.
    void SetValue(const std::string& key, const std::string& value) {
        sqlite3_stmt* statement = Prepare("UPDATE preferences SET value = ?2 WHERE key = ?1");
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(statement, 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so the change count is what
        // proves that the key existed.
        EXPECT_EQ(sqlite3_changes(db_), 1);
        sqlite3_finalize(statement);
    }

private:
    // The caller owns the returned statement and must finalize it.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK);
        return statement;
    }
    sqlite3* db_ = nullptr;
};

class ProtectedValueTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.sqlite";
    std::filesystem::path keyFile = folder / "device.key";
    ScopedLogCapture log;

    // Searches the captured lines of every level. Call it after the reads under test, as it sees
    // only what has been logged by then.
    void ExpectNoLineHoldsTheSecret() {
        for (const LogLine& line : log.Sink().Lines()) {
            EXPECT_EQ(line.text.find(SECRET), std::string::npos) << line.text;
        }
    }
};

TEST_F(ProtectedValueTest, RoundTripsAcrossReopeningAndIsNotStoredInTheClear) {
    {
        PreferenceStore store(file, keyFile);
        store.SetProtectedString("ticket", SECRET);
        store.SetProtectedString("empty", "");
        EXPECT_EQ(store.GetProtectedString("ticket"), SECRET);
        store.Flush();
    }
    PreferenceStore store(file, keyFile);
    EXPECT_EQ(store.GetProtectedString("ticket"), SECRET);
    EXPECT_EQ(store.GetProtectedString("empty"), "");
    // The plain getter treats a protected value as another type and gives the default, not the
    // sealed bytes.
    EXPECT_EQ(store.GetString("ticket", "default"), "default");
    EXPECT_EQ(RawRows(file).Value("ticket").find(SECRET), std::string::npos);
    EXPECT_FALSE(log.Sink().Contains("ticket", LogLevel::Warning));

    struct stat status {};
    ASSERT_EQ(::stat(keyFile.c_str(), &status), 0);
    // Compares all nine permission bits, so the key file must be readable and writable by its
    // owner and closed to everyone else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 32);
}

TEST_F(ProtectedValueTest, AnotherDeviceKeyReadsAsAbsentWithAWarningNamingTheKey) {
    // The temporary store is destroyed at the end of this statement, so the database is closed
    // before the next store opens it.
    PreferenceStore(file, keyFile).SetProtectedString("ticket", SECRET);

    // Same database, but a key file that does not exist yet, so the store works with a key other
    // than the one that sealed the value.
    PreferenceStore otherDevice(file, folder / "other.key");
    EXPECT_EQ(otherDevice.GetProtectedString("ticket"), std::nullopt);
    EXPECT_TRUE(log.Sink().Contains("'ticket'", LogLevel::Warning));
    // A value that cannot be read stays in the table, so HasKey answers true although the getter
    // gives nullopt. HasKey alone does not tell whether a protected value is readable.
    EXPECT_TRUE(otherDevice.HasKey("ticket"));
    ExpectNoLineHoldsTheSecret();
}

TEST_F(ProtectedValueTest, AlteredOrMovedValuesReadAsAbsentWithAWarning) {
    {
        PreferenceStore store(file, keyFile);
        store.SetProtectedString("ticket", SECRET);
        store.SetProtectedString("password", "another secret");
        store.SetProtectedString("tiny", "x");
    }
    {
        RawRows rows(file);
        std::string sealed = rows.Value("ticket");
        // Stops the test here if the row was not found, before its bytes are altered.
        ASSERT_GT(sealed.size(), 40u);
        // Flips a single bit in the middle, the smallest change possible, and the read must still
        // reject the whole value.
        sealed[sealed.size() / 2] = static_cast<char>(sealed[sealed.size() / 2] ^ 0x01);
        rows.SetValue("ticket", sealed);
        // These bytes are validly sealed under the right device key, but for the name "tiny". Only
        // the tie between a value and its key name can reject them. The copy has to come before
        // "tiny" is overwritten on the next line.
        rows.SetValue("password", rows.Value("tiny"));
        rows.SetValue("tiny", "short");
    }
    PreferenceStore store(file, keyFile);
    for (const char* key : {"ticket", "password", "tiny"}) {
        EXPECT_EQ(store.GetProtectedString(key), std::nullopt) << key;
        EXPECT_TRUE(log.Sink().Contains("'" + std::string(key) + "'", LogLevel::Warning)) << key;
    }
    ExpectNoLineHoldsTheSecret();
    // The store stays usable: writing a key again replaces the damaged value.
    store.SetProtectedString("ticket", "fresh");
    EXPECT_EQ(store.GetProtectedString("ticket"), "fresh");
}

}  // namespace
}  // namespace engine
