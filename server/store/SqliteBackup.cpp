/*
 * Takes a consistent copy of a SQLite database into a single file, checks whether such a file can
 * be restored, and writes one back over a database. Both directions copy through SQLite's backup
 * interface between two short-lived connections, then run a quick check on the result. A backup is
 * built under a temporary name and takes the target's name only once it is checked and synced. A
 * restore first inspects the backup, then sets the present database aside, and only then
 * overwrites it, so a rejected backup leaves the database as it was. SQLite failures surface as
 * StoreError, while some file operations throw the filesystem library's own exception.
 */
#include "server/store/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

namespace server::store {
namespace {

namespace fs = std::filesystem;

// Owns one SQLite connection for a scope and turns its failures into StoreError. It is opened
// without SQLite's per-connection mutex, so one object must not be used by two threads at once.
class Database {
public:
    Database(const std::string& path, int flags) {
        // A failed open usually still yields a handle. It is closed here because the destructor
        // does not run when a constructor throws, and the message is copied first because it
        // belongs to the handle.
        if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* Handle() const { return db_; }

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw StoreError(std::string("sqlite: ") + text);
        }
    }

    // The first column of the first row as text (empty when there is none); throws on an
    // error, which is how a file that is not a database shows itself.
    std::string Text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            throw StoreError(sqlite3_errmsg(db_));
        }
        std::string text;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            // A NULL column reads as an empty string, the same as no row at all.
            text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        } else if (rc != SQLITE_DONE) {
            // Copied before the statement is finalized, since later calls on the connection may
            // replace its message.
            std::string message = sqlite3_errmsg(db_);
            sqlite3_finalize(stmt);
            throw StoreError(message);
        }
        sqlite3_finalize(stmt);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
};

// Copies every page in one step, that is inside one read transaction of the source: a
// stepwise copy would restart each time the server commits, and might never finish.
void CopyPages(Database& from, Database& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
    if (backup == nullptr) {
        throw StoreError(std::string("cannot start the copy: ") + sqlite3_errmsg(to.Handle()));
    }
    int rc = SQLITE_OK;
    // A busy or locked database is tried again up to 100 times, 50 ms apart, so the sleeps alone
    // add up to about 5 seconds. Any other result ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Finishing comes before the result is checked, so the backup object is released on failure
    // too; a copy that did not complete is rolled back in the destination. Success is SQLITE_DONE,
    // not SQLITE_OK.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        throw StoreError(std::string("the copy failed: ") + sqlite3_errstr(rc));
    }
}

// A sound database answers with the single row "ok". Otherwise the rows describe problems, and
// only the first reaches the error message.
void QuickCheck(Database& db, const std::string& what) {
    std::string verdict = db.Text("PRAGMA quick_check");
    if (verdict != "ok") {
        throw StoreError(what + " fails SQLite's quick check: " + verdict);
    }
}

// Flushes a file's contents, or with `directory` set a directory's entries, which is what makes a
// rename in it last through a power loss.
void Sync(const fs::path& path, bool directory) {
    int fd = ::open(path.c_str(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) {
        throw StoreError("cannot open " + path.string() + " to sync it");
    }
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) {
        throw StoreError("cannot sync " + path.string());
    }
}

// A bare name such as "a.db" has an empty parent, which could not be opened, so it becomes ".".
fs::path Parent(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Where the database was before a restore: a consistent copy, or the raw files (the main file
// and its WAL, as a pair SQLite opens together) when the database is too damaged to copy.
std::string KeepCurrent(const std::string& database) {
    std::string kept = database + ".before-restore";
    try {
        BackupDatabase(database, kept);
    } catch (const StoreError&) {
        // If this copy fails too, its exception leaves the function and the restore stops before
        // the database is overwritten.
        fs::copy_file(database, kept, fs::copy_options::overwrite_existing);
        std::error_code none;
        // A WAL kept by an earlier restore must not be paired with the main file just copied.
        fs::remove(kept + "-wal", none);
        if (fs::exists(database + "-wal")) {
            fs::copy_file(database + "-wal", kept + "-wal", fs::copy_options::overwrite_existing);
        }
    }
    return kept;
}

}  // namespace

// Replaces `target` in one rename, so a reader of that name finds either the earlier backup or the
// complete new one. An empty source is refused because SQLite would open it as a valid database
// with no tables.
BackupReport BackupDatabase(const std::string& database, const std::string& target) {
    std::error_code error;
    if (!fs::is_regular_file(database, error) || fs::file_size(database, error) == 0) {
        throw StoreError("there is no database at " + database);
    }
    const std::string partial = target + ".partial";
    fs::remove(partial, error);
    BackupReport report;
    try {
        // Opened without the create flag, so a database that vanishes after the check above is an
        // error rather than a new empty file.
        Database from(database, SQLITE_OPEN_READWRITE);
        {
            // The inner scope closes the copy before it is synced and renamed.
            Database to(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            CopyPages(from, to);
            // The copy carries the source's WAL mode; a backup is one file on its own.
            to.Exec("PRAGMA journal_mode = DELETE");
            QuickCheck(to, "the copy");
            report.schemaVersion = std::stoi(to.Text("PRAGMA user_version"));
        }
        // The order matters: contents reach the disk before the name points at them, and the
        // directory is synced last to make the rename itself durable.
        Sync(partial, false);
        fs::rename(partial, target);
        Sync(Parent(fs::absolute(target)), true);
    } catch (...) {
        fs::remove(partial, error);
        throw;
    }
    report.bytes = static_cast<std::int64_t>(fs::file_size(target));
    return report;
}

// Returns the backup's schema version, or throws with a message that names the file. The cheap
// checks on the file come before SQLite opens it.
int InspectBackup(const std::string& backup) {
    std::error_code error;
    if (!fs::is_regular_file(backup, error)) {
        throw StoreError(backup + " is not a file");
    }
    if (fs::file_size(backup, error) == 0) {
        throw StoreError(backup + " is empty");
    }
    char header[16] = {};
    std::ifstream in(backup, std::ios::binary);
    in.read(header, sizeof header);
    // The literal has 15 characters, and its terminating zero is the 16th byte compared, as in the
    // header of a SQLite file.
    if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
        throw StoreError(backup + " is not a SQLite database");
    }
    Database db(backup, SQLITE_OPEN_READONLY);
    int version = 0;
    try {
        QuickCheck(db, backup);
        if (db.Text("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND "
                    "name = 'accounts'") != "1") {
            throw StoreError(backup + " is not a database of this service");
        }
        version = std::stoi(db.Text("PRAGMA user_version"));
    } catch (const StoreError& e) {
        std::string message = e.what();
        // Messages that already start with the file's name pass unchanged. Others gain it: "disk
        // I/O error" for b.db becomes "b.db cannot be read: disk I/O error".
        throw StoreError(message.starts_with(backup) ? message
                                                     : backup + " cannot be read: " + message);
    }
    // SQLite reports 0 for a user_version that was never set.
    if (version < 1) {
        throw StoreError(backup + " is not a database of this service");
    }
    // An equal or older version is accepted; only a newer one is refused.
    if (version > CurrentSchemaVersion()) {
        throw StoreError(backup + " has schema version " + std::to_string(version) +
                         ", newer than this server's " + std::to_string(CurrentSchemaVersion()));
    }
    return version;
}

RestoreReport RestoreDatabase(const std::string& backup, const std::string& database) {
    RestoreReport report;
    report.schemaVersion = InspectBackup(backup);
    std::error_code error;
    // With no database yet, or an empty file, there is nothing to keep and `keptAs` is left unset.
    if (fs::is_regular_file(database, error) && fs::file_size(database, error) > 0) {
        report.keptAs = KeepCurrent(database);
    }
    Database from(backup, SQLITE_OPEN_READONLY);
    // The pages are written through SQLite into the existing database, under its locks, rather
    // than by swapping the file, and the create flag lets a restore start from nothing.
    Database to(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    CopyPages(from, to);
    QuickCheck(to, "the restored database");
    return report;
}

}  // namespace server::store
