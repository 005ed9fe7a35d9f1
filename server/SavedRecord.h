#pragma once
// Private to the service: what the server functions read of the game's saved record, the text
// the game writes to the player's user data under "SaveData" at every save. Only the owned
// tiles are read, to check that a reward claimed for a tile or a zone is one the player's own
// last save has earned; the record's seal is the game's, and its other fields are the game's
// business. A forged record can still claim what a real one could; it cannot claim more.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "server/store/Store.h"

namespace server {

struct SavedRecord {
    // Owned tiles: the game's tile string id (side, code, number: "2F613") and its level.
    std::map<std::string, std::int64_t> tiles;
    std::int64_t updated = 0;  // when the server stored it
};

// The player's last saved record; nullopt when there is none or it cannot be read.
std::optional<SavedRecord> LastSavedRecord(store::Transaction& tx, const std::string& playerId);

// The highest level among the owned tiles that carry `tileCode` (0: none owned). A string id
// is its board side's digits, then the code, then the tile's number.
std::int64_t TileCodeLevel(const SavedRecord& record, const std::string& tileCode);

}  // namespace server
