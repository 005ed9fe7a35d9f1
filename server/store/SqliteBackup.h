#pragma once
// Backup and restore of a SQLite database file, safe while the server runs.
//
// `BackupDatabase` copies a live database with SQLite's online backup in one step: the copy
// is one read snapshot of the WAL, so it is consistent, holds every transaction committed
// before it began, and writers (the server's saves) go on meanwhile. The copy is written next
// to the target, checked, made a self-contained file (no WAL), synced and only then renamed
// into place, so the target is never half a backup.
//
// `RestoreDatabase` first checks the backup (`InspectBackup`): an empty file, a file that is
// not a SQLite database, one that fails SQLite's quick check, one that is not a database of
// this service, or one of a newer schema than this build is refused with the reason, and the
// database is left as it was. Otherwise the current database, if any, is kept beside it as
// "<db>.before-restore", and the backup is copied into the database through the backup API
// (SQLite's locks keep any other connection from seeing half of it). Stop the server first:
// a running server would go on from the restored data without knowing. An older schema is
// brought up to date by the next server start.

#include <cstdint>
#include <string>

namespace server::store {

struct BackupReport {
    std::int64_t bytes = 0;
    int schemaVersion = 0;
};

// Throws StoreError; a missing source is an error, never an empty new database.
BackupReport BackupDatabase(const std::string& database, const std::string& target);

// Answers the backup's schema version; throws StoreError saying what is wrong with the file.
int InspectBackup(const std::string& backup);

struct RestoreReport {
    int schemaVersion = 0;
    std::string keptAs;  // where the replaced database was kept; empty when there was none
};

// Throws StoreError; on a refusal nothing is changed.
RestoreReport RestoreDatabase(const std::string& backup, const std::string& database);

}  // namespace server::store
