#pragma once
// The in-process backend: the backend service library on its own SQLite file in the game's
// data folder, seeded from the assets folder's title data when the file is new, exactly as
// `quorvale-server serve` seeds a new database. `Endpoint()` is what the in-process transport
// calls on its worker thread; the service is thread-safe.
//
// Owns the store and the service. Every transport holding an endpoint must be destroyed
// before the backend (BackendConnection keeps that order).

#include <filesystem>
#include <memory>

#include "game/backend/BackendTransport.h"
#include "server/Settings.h"

namespace server {
class Service;
struct SeedReport;
namespace store {
class Store;
class SqliteStore;
}  // namespace store
}  // namespace server

namespace BackendComms {

class EmbeddedBackend {
public:
    // The database file inside the game's data folder.
    static constexpr const char* DATABASE_FILE_NAME = "backend.sqlite";

    // Opens (creating when missing) `databaseFile` and seeds it from `assetsRoot`'s title data
    // if it has never been seeded; an empty `assetsRoot` seeds nothing. Throws
    // std::runtime_error (the store's or the seed's reason) when either fails.
    EmbeddedBackend(const std::filesystem::path& databaseFile,
                    const std::filesystem::path& assetsRoot, server::Settings settings);
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // Calls the service; the backend must outlive every copy.
    ServiceEndpoint Endpoint();

    // The operator's view of the data (the same calls `quorvale-server admin` makes).
    server::store::Store& store();
    server::Service& service();
    // Whether opening this backend seeded its title data (a new database).
    bool seededNow() const { return seededNow_; }

private:
    std::unique_ptr<server::store::SqliteStore> store_;
    std::unique_ptr<server::Service> service_;
    bool seededNow_ = false;
};

}  // namespace BackendComms
