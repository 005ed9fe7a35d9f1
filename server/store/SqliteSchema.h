#pragma once
// The numbered schema migrations of the SQLite store. Version N means the first N migrations
// have run; the missing ones run together in one transaction, and a database newer than this
// build is refused rather than misread.

struct sqlite3;

namespace server::store {

// Applies the missing migrations and answers the resulting version; throws StoreError.
int MigrateSchema(sqlite3* db);

// The version this build migrates to.
int CurrentSchemaVersion();

}  // namespace server::store
