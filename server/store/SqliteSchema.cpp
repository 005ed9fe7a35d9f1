/*
 * Brings a SQLite database up to the table layout the store's queries expect. The layout is a list
 * of SQL scripts, and the database's own user_version records how many of them it has had.
 * MigrateSchema reads that number under the write lock, runs the scripts from that index on, and
 * raises the number after each one. Failures surface as StoreError after a rollback, so a database
 * ends either fully migrated or as it was. SqliteStore's constructor runs this on its first
 * connection, before it opens the others.
 */
#include "server/store/SqliteSchema.h"

#include <sqlite3.h>

#include <string>

#include "server/store/SqliteStore.h"

namespace server::store {
namespace {

// Append only: a released migration is never edited, a change is a new entry.
constexpr const char* MIGRATIONS[] = {
    R"sql(
CREATE TABLE accounts (
  player_id TEXT PRIMARY KEY,
  email TEXT UNIQUE,
  username TEXT UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL DEFAULT '',
  custom_id TEXT UNIQUE,
  device_id TEXT UNIQUE,
  social_id TEXT UNIQUE,
  contact_email TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL,
  last_login INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE display_names (
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  title_id TEXT NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (player_id, title_id)
);
CREATE TABLE friends (
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  friend_id TEXT NOT NULL REFERENCES accounts(player_id),
  PRIMARY KEY (player_id, friend_id)
);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  expires INTEGER NOT NULL
);
CREATE INDEX sessions_player ON sessions(player_id, expires);
CREATE TABLE recovery_tokens (
  token_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  expires INTEGER NOT NULL
);
CREATE TABLE outbox (
  id INTEGER PRIMARY KEY,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  time INTEGER NOT NULL
);
CREATE TABLE settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE title_data (
  internal INTEGER NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY (internal, key)
);
CREATE TABLE user_data (
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated INTEGER NOT NULL,
  permission TEXT NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE TABLE user_data_versions (
  player_id TEXT PRIMARY KEY REFERENCES accounts(player_id),
  version INTEGER NOT NULL
);
CREATE TABLE statistics (
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  version INTEGER NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE player_events (
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL,
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  time INTEGER NOT NULL
);
CREATE TABLE reported_balances (
  player_id TEXT PRIMARY KEY REFERENCES accounts(player_id),
  money INTEGER NOT NULL,
  rolls INTEGER NOT NULL,
  rides INTEGER NOT NULL,
  updated INTEGER NOT NULL
);
CREATE TABLE pushed_changes (
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  money INTEGER NOT NULL,
  rolls INTEGER NOT NULL,
  rides INTEGER NOT NULL,
  state INTEGER NOT NULL DEFAULT 0, -- 0 queued, 1 sent, 2 completed
  queued INTEGER NOT NULL,
  completed INTEGER
);
CREATE INDEX pushed_changes_open ON pushed_changes(player_id, state);
CREATE TABLE issued_rewards (
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  slot TEXT NOT NULL,
  reward_key TEXT NOT NULL,
  reward_json TEXT NOT NULL,
  issued INTEGER NOT NULL,
  PRIMARY KEY (player_id, slot)
);
CREATE INDEX issued_rewards_key ON issued_rewards(player_id, reward_key);
CREATE TABLE unique_codes (
  code TEXT PRIMARY KEY,
  reward_key TEXT NOT NULL
);
CREATE TABLE reward_stock (
  reward_key TEXT PRIMARY KEY,
  remaining INTEGER NOT NULL
);
)sql",
    // Expired sessions and old player events are pruned by their time.
    R"sql(
CREATE INDEX sessions_expires ON sessions(expires);
CREATE INDEX player_events_time ON player_events(time);
)sql",
    // The rate limits' counters, one row per name and window length, so that every server
    // on the database counts against the same limits; `ends` is when the window closes.
    R"sql(
CREATE TABLE rate_counters (
  name TEXT NOT NULL,
  window_seconds INTEGER NOT NULL,
  window_start INTEGER NOT NULL,
  ends INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (name, window_seconds)
);
CREATE INDEX rate_counters_ends ON rate_counters(ends);
)sql",
    // Mail leaves the outbox through a relay: each mail keeps its delivery.
    R"sql(
ALTER TABLE outbox ADD COLUMN state INTEGER NOT NULL DEFAULT 0; -- 0 waiting, 1 sent, 2 given up
ALTER TABLE outbox ADD COLUMN sent INTEGER NOT NULL DEFAULT 0;
ALTER TABLE outbox ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0;
ALTER TABLE outbox ADD COLUMN next_attempt INTEGER NOT NULL DEFAULT 0;
ALTER TABLE outbox ADD COLUMN last_error TEXT NOT NULL DEFAULT '';
CREATE INDEX outbox_waiting ON outbox(state, next_attempt);
)sql",
};

// Counted from the array, so appending a script raises the target version by itself; the four
// entries above make it 4.
constexpr int MIGRATION_COUNT = static_cast<int>(sizeof(MIGRATIONS) / sizeof(MIGRATIONS[0]));

// Runs each statement of a script in turn and stops at the first that fails. What ran before it is
// undone by MigrateSchema's rollback, not here.
void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied into a string first, since the next line frees SQLite's buffer; freeing null does
        // nothing.
        std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("schema migration failed: " + text);
    }
}

// SQLite keeps user_version in the database header and starts it at 0, so a new file reads as
// version 0 and gets every migration.
int UserVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK) {
        throw StoreError(std::string("cannot read schema version: ") + sqlite3_errmsg(db));
    }
    int version = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    // Finalized on each path past a successful prepare: sqlite3_close refuses to close a
    // connection that still has an open statement.
    sqlite3_finalize(stmt);
    return version;
}

}  // namespace

int CurrentSchemaVersion() {
    return MIGRATION_COUNT;
}

// Expects a connection with no transaction open, since SQLite does not nest BEGIN.
int MigrateSchema(sqlite3* db) {
    // IMMEDIATE takes the write lock before the version is read. Of two servers starting on one
    // database, the second gets the lock only after the first commits, then reads the new version
    // and has nothing to run. It stands outside the try because a failed BEGIN leaves nothing to
    // roll back.
    Exec(db, "BEGIN IMMEDIATE");
    try {
        int version = UserVersion(db);
        // Thrown inside the try, so the rollback also releases the write lock. Version 5 against 4
        // migrations is refused here.
        if (version > MIGRATION_COUNT) {
            throw StoreError("database schema version " + std::to_string(version) +
                             " is newer than this server (" + std::to_string(MIGRATION_COUNT) +
                             ")");
        }
        for (; version < MIGRATION_COUNT; ++version) {
            // The version doubles as the index of the next script: at version 2 this runs
            // MIGRATIONS[2], the third entry, and then stamps 3.
            Exec(db, MIGRATIONS[version]);
            // PRAGMA takes no bound parameters; the value is our own integer.
            Exec(db, "PRAGMA user_version = " + std::to_string(version + 1));
        }
        // The user_version stamps are part of the transaction, so tables and version become
        // visible together.
        Exec(db, "COMMIT");
        return version;
    } catch (...) {
        // Called directly rather than through Exec, whose throw on a failed rollback would replace
        // the error that led here.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace server::store
