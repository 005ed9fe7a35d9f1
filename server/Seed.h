#pragma once
// Fills a database's title data from the assets folder:
//   <assets>/title/<key>.json         public title data under <key> (a file holding one JSON
//                                     string is stored as that string's text, e.g. a version;
//                                     other JSON as the file's text)
//   <assets>/title/server/<key>.json  internal title data (reward pools, catalogue, texts)
//   <assets>/title/server/stock.json  {rewardKey: count} initial stock, −1 for unlimited
// A fresh database is seeded once; `force` reloads title data again (stock already set by the
// operator stays). Missing folders or files are skipped. Throws on a file that is not JSON.

#include <cstdint>
#include <filesystem>

#include "server/store/Store.h"

namespace server {

struct SeedReport {
    bool seeded = false;  // false when the database was seeded before and `force` was off
    int publicKeys = 0;
    int internalKeys = 0;
    int stockRows = 0;
};

SeedReport SeedFromAssets(store::Store& store, const std::filesystem::path& assets,
                          std::int64_t now, bool force);

}  // namespace server
