#pragma once
// The numbered schema migrations of the PostgreSQL store: the SQLite store's migrations in
// PostgreSQL's dialect, numbered alike, so version N holds the same tables on both. The
// missing ones run together in one transaction under an advisory lock, so servers starting
// side by side migrate once; a database newer than this build is refused.

struct pg_conn;

namespace server::store {

// Applies the missing migrations and answers the resulting version; throws StoreError.
int MigratePgSchema(pg_conn* db);

// The version this build migrates to (the same number as the SQLite store's).
int CurrentPgSchemaVersion();

}  // namespace server::store
