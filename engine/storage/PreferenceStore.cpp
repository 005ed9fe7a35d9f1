/*
 * Keeps typed preference values as rows of one SQLite table, each row tagged with the type it was
 * written as. The public methods are thin: setters hand a value binder to Impl::Store, getters
 * hand a column reader to Impl::Load, and the shared prepared statements live in Impl. A Use
 * guards each run of a statement, so the statement is clean for the next call. Impl::Open must
 * succeed before any other call, since it makes the connection, the table and then the statements.
 * Protected strings pass through the device key on their way in and out. SQLite failures end in
 * Fail, which throws with the store's path.
 */
#include "engine/storage/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/DeviceKey.h"

namespace engine {
namespace {

// The stored type of a row. The numbers are part of the file format.
enum class ValueType : int { Int = 1, Float = 2, String = 3, Bool = 4, ProtectedString = 5 };

// `value` has no declared type, so SQLite keeps what was bound without converting it. With an
// INTEGER column a float 1.0 would be stored as integer 1, and GetFloat would then return its
// default.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// How long a call waits for another connection's lock before SQLite gives up with an error.
constexpr int BUSY_TIMEOUT_MS = 5000;

// One prepared statement, reset after every use so it never holds a read transaction open.
class Statement {
public:
    // An empty statement holds a null handle, which sqlite3_finalize accepts as a no-op.
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        // The length -1 reads the SQL up to its terminator. On failure SQLite leaves the handle
        // null, so throwing from the constructor, which skips the destructor, leaks nothing.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    }
    Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}
    // Swapping passes the old handle to the right-hand side, whose destructor finalizes it.
    // Assigning `{}` therefore finalizes the statement at once, which ~Impl relies on.
    Statement& operator=(Statement&& other) noexcept {
        std::swap(statement_, other.statement_);
        return *this;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Resets and clears a statement's bindings when the use ends, whatever happens.
class Use {
public:
    // Borrows the handle, so the Statement must outlive the Use. Two Uses of one statement must
    // not overlap: the inner one would reset the outer one's run.
    explicit Use(const Statement& statement) : statement_(statement.get()) {}
    ~Use() {
        // The reset comes first because SQLite refuses to change bindings on a statement in
        // mid-run. Clearing then drops pointers into the caller's memory, which may be gone soon
        // after.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so `text` must stay alive until
// the Use around the call ends.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Returns a copy because SQLite's pointer is good only until the next step or reset. Going by the
// byte count keeps zero bytes inside a value; NULL and zero-length values both come back as an
// empty string.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Makes a newly created file's name durable, not just its contents.
void SyncFolder(const std::filesystem::path& file) {
    // A bare name such as `prefs.sqlite` has no parent path, so its folder is the working
    // directory.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over, and opening the store carries on.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

struct PreferenceStore::Impl {
    std::filesystem::path file;
    DeviceKey deviceKey;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement select;
    Statement exists;
    Statement remove;
    Statement removeAll;
    Statement keys;

    Impl(std::filesystem::path storeFile, DeviceKey key)
        : file(std::move(storeFile)), deviceKey(std::move(key)) {}
    // The statements are finalized by hand because members are destroyed only after this body,
    // which would be after the close. This also runs when Open throws half way; closing a null
    // `db` does nothing.
    ~Impl() {
        upsert = {};
        select = {};
        exists = {};
        remove = {};
        removeAll = {};
        keys = {};
        sqlite3_close_v2(db);
    }

    // Reads the connection's latest error, so call it before anything else touches `db`. SQLite
    // leaves `db` null only when it could not allocate the connection, hence the fallback text.
    [[noreturn]] void Fail(std::string_view what) const {
        throw std::runtime_error("preference store '" + file.string() + "': " + std::string(what) +
                                 ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
    }

    // Runs `sql`; `onFirstColumn` sees the first column of each row it returns.
    template <typename OnFirstColumn>
    void Execute(const char* sql, OnFirstColumn onFirstColumn) {
        // Captures nothing, so it converts to the plain function pointer SQLite wants;
        // `onFirstColumn` travels through the context pointer instead.
        auto callback = [](void* context, int columns, char** values, char**) {
            if (columns > 0) {
                (*static_cast<OnFirstColumn*>(context))(values[0]);
            }
            // Zero tells SQLite to go on; any other value would abort the query.
            return 0;
        };
        if (sqlite3_exec(db, sql, callback, &onFirstColumn, nullptr) != SQLITE_OK) {
            Fail("cannot open");
        }
    }
    void Execute(const char* sql) {
        Execute(sql, [](const char*) {});
    }

    void Open() {
        // Must be asked before sqlite3_open_v2, which may create the file.
        bool existed = std::filesystem::exists(file);
        // NOMUTEX leaves out the connection's own locking, so two threads must not use it at the
        // same time.
        if (sqlite3_open_v2(file.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            Fail("cannot open");
        }
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        // Write-ahead log with NORMAL sync: a commit is one append to the log, atomic against
        // a crash of the process at any point; Flush checkpoints, which syncs the log and the
        // database file, for durability against power loss. Where the file system cannot
        // hold a write-ahead log, SQLite keeps its rollback journal; then every commit syncs
        // in full, so Flush keeps its promise there too.
        bool writeAheadLog = false;
        Execute("PRAGMA journal_mode=WAL", [&](const char* mode) {
            writeAheadLog = mode != nullptr && std::string_view(mode) == "wal";
        });
        Execute(writeAheadLog ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
        // Must come before the statements below, which cannot be prepared without the table.
        Execute(SCHEMA);
        if (!existed) {
            SyncFolder(file);
        }
        // A Statement throws SQLite's bare message. Fail raises it again with the store's path,
        // reading the same error from the connection.
        try {
            // The type is replaced along with the value, so SetString on a key that held an int
            // leaves one row, now a string.
            upsert = Statement(db,
                               "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3)"
                               " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                               " value = excluded.value");
            select = Statement(db, "SELECT type, value FROM preferences WHERE key = ?1");
            exists = Statement(db, "SELECT 1 FROM preferences WHERE key = ?1");
            remove = Statement(db, "DELETE FROM preferences WHERE key = ?1");
            removeAll = Statement(db, "DELETE FROM preferences");
            keys = Statement(db, "SELECT key FROM preferences ORDER BY key");
        } catch (const std::runtime_error&) {
            Fail("cannot open");
        }
    }

    // For statements that take no parameters and return no rows: one step runs them to the end.
    void Step(const Statement& statement, std::string_view what) {
        Use use(statement);
        if (sqlite3_step(*use) != SQLITE_DONE) {
            Fail(what);
        }
    }

    // Binds the key and type; the caller binds the value at index 3.
    template <typename BindValue>
    void Store(std::string_view key, ValueType type, BindValue bindValue) {
        // No transaction is opened by hand, so this single step is also the commit. Whatever
        // `bindValue` binds by pointer must live until Store returns.
        Use use(upsert);
        BindText(*use, 1, key);
        sqlite3_bind_int(*use, 2, static_cast<int>(type));
        bindValue(*use);
        if (sqlite3_step(*use) != SQLITE_DONE) {
            Fail("cannot write '" + std::string(key) + "'");
        }
    }

    // Runs `read` (returning an optional) on the row of `key` when it holds a value of
    // `type`; otherwise nullopt.
    template <typename Read>
    auto Load(std::string_view key, ValueType type, Read read)
        -> decltype(read(static_cast<sqlite3_stmt*>(nullptr))) {
        // The result of `read` must own its data, because the row is reset as soon as this
        // function returns.
        Use use(select);
        BindText(*use, 1, key);
        int status = sqlite3_step(*use);
        if (status == SQLITE_DONE) {
            return std::nullopt;
        }
        if (status != SQLITE_ROW) {
            Fail("cannot read '" + std::string(key) + "'");
        }
        // Compares the stored tag, not SQLite's column type: ints and bools are both SQLite
        // integers, yet GetInt on a bool row (tag 4, wanted 1) gets nullopt and so its default.
        if (sqlite3_column_int(*use, 0) != static_cast<int>(type)) {
            return std::nullopt;
        }
        return read(*use);
    }
};

// The device key is loaded while `impl_` is being built, so a key failure throws before the
// database is opened.
PreferenceStore::PreferenceStore(const std::filesystem::path& file,
                                 const std::filesystem::path& deviceKeyFile)
    : impl_(std::make_unique<Impl>(file, DeviceKey::LoadOrCreate(deviceKeyFile))) {
    impl_->Open();
}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataFolder)
    : PreferenceStore(dataFolder / STORE_FILE_NAME, dataFolder / DEVICE_KEY_FILE_NAME) {}

// Defined here, where Impl is complete; unique_ptr cannot delete it from the header's forward
// declaration.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::SetInt(std::string_view key, int value) {
    impl_->Store(key, ValueType::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    impl_->Store(key, ValueType::Float, [&](sqlite3_stmt* s) {
        // SQLite stores NaN as NULL; GetFloat reads a NULL float back as NaN.
        sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl_->Store(key, ValueType::String, [&](sqlite3_stmt* s) { BindText(s, 3, value); });
}

void PreferenceStore::SetBool(std::string_view key, bool value) {
    impl_->Store(key, ValueType::Bool, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = impl_->Load(key, ValueType::Int, [](sqlite3_stmt* s) -> std::optional<int> {
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            return std::nullopt;
        }
        // Read as 64 bits and range-checked so that a stored 3000000000 gives the default instead
        // of a truncated int.
        sqlite3_int64 stored = sqlite3_column_int64(s, 1);
        if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(stored);
    });
    return value.value_or(defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto value = impl_->Load(key, ValueType::Float, [](sqlite3_stmt* s) -> std::optional<float> {
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_FLOAT:
                // SetFloat widened a float to double, which is exact, so narrowing gives back the
                // same number.
                return static_cast<float>(sqlite3_column_double(s, 1));
            case SQLITE_NULL:
                return std::numeric_limits<float>::quiet_NaN();
            default:
                return std::nullopt;
        }
    });
    return value.value_or(defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = impl_->Load(key, ValueType::String, [](sqlite3_stmt* s) {
        return std::optional<std::string>(ColumnBytes(s, 1));
    });
    return value ? std::move(*value) : std::string(defaultValue);
}

bool PreferenceStore::GetBool(std::string_view key, bool defaultValue) const {
    auto value = impl_->Load(key, ValueType::Bool, [](sqlite3_stmt* s) -> std::optional<bool> {
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            return std::nullopt;
        }
        return sqlite3_column_int64(s, 1) != 0;
    });
    return value.value_or(defaultValue);
}

void PreferenceStore::SetProtectedString(std::string_view key, std::string_view value) {
    // The key name is the associated data: a sealed value moved to another key's row fails to
    // open there.
    std::string sealed = impl_->deviceKey.Seal(value, key);
    // `sealed` is bound without a copy; as a local of this method it outlives the Store call.
    impl_->Store(key, ValueType::ProtectedString, [&](sqlite3_stmt* s) {
        sqlite3_bind_blob64(s, 3, sealed.data(), sealed.size(), SQLITE_STATIC);
    });
}

std::optional<std::string> PreferenceStore::GetProtectedString(std::string_view key) const {
    auto sealed = impl_->Load(key, ValueType::ProtectedString, [](sqlite3_stmt* s) {
        return std::optional<std::string>(ColumnBytes(s, 1));
    });
    // No row, or a row of another type, is plain absence and logs nothing. The warning below is
    // for a row that exists but does not open.
    if (!sealed) {
        return std::nullopt;
    }
    std::optional<std::string> value = impl_->deviceKey.Open(*sealed, key);
    if (!value) {
        Log::Warning("preference '" + std::string(key) +
                     "': protected value cannot be opened (sealed under another device key, "
                     "or altered); reading it as absent");
    }
    return value;
}

// Ignores the type tag, so this can be true while a getter of another type still returns its
// default.
bool PreferenceStore::HasKey(std::string_view key) const {
    Use use(impl_->exists);
    BindText(*use, 1, key);
    int status = sqlite3_step(*use);
    if (status != SQLITE_ROW && status != SQLITE_DONE) {
        impl_->Fail("cannot read '" + std::string(key) + "'");
    }
    return status == SQLITE_ROW;
}

// Deleting a key that is not there matches no row and still finishes normally.
void PreferenceStore::DeleteKey(std::string_view key) {
    Use use(impl_->remove);
    BindText(*use, 1, key);
    if (sqlite3_step(*use) != SQLITE_DONE) {
        impl_->Fail("cannot delete '" + std::string(key) + "'");
    }
}

void PreferenceStore::DeleteAll() {
    impl_->Step(impl_->removeAll, "cannot delete all values");
}

std::vector<std::string> PreferenceStore::Keys() const {
    Use use(impl_->keys);
    std::vector<std::string> keys;
    int status = SQLITE_ROW;
    // Each key is copied before the next step, which invalidates SQLite's text pointer.
    while ((status = sqlite3_step(*use)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
        keys.emplace_back(text != nullptr ? text : "");
    }
    // The loop also ends on an error; throwing here keeps a partial list from passing as complete.
    if (status != SQLITE_DONE) {
        impl_->Fail("cannot list the keys");
    }
    return keys;
}

void PreferenceStore::Flush() {
    int logFrames = 0;
    int checkpointed = 0;
    // FULL waits, within the busy timeout, for writers and for readers of older data, then copies
    // the log into the database. Both counts must agree: 12 frames logged and 12 copied passes, 9
    // copied fails. Without a write-ahead log SQLite sets both to -1, so the check passes.
    if (sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                  &checkpointed) != SQLITE_OK ||
        checkpointed != logFrames) {
        impl_->Fail("cannot flush");
    }
}

const std::filesystem::path& PreferenceStore::file() const {
    return impl_->file;
}

}  // namespace engine
