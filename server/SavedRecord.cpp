/*
 * Turns the stored save text into a map of owned tiles and finds the highest level held for a tile
 * code. LastSavedRecord does the store read and the parsing; TileCodeLevel works on its result
 * alone. Seals are skipped over, not checked.
 */
#include "server/SavedRecord.h"

#include <cctype>

#include "common/json/Limits.h"
#include "server/Operations.h"

namespace server {
namespace {

constexpr const char* SAVE_KEY = "SaveData";

// A value of the record is kept as {"h": seal, "v": value}.
const Json* SealedValue(const Json& record, const char* key) {
    auto found = record.find(key);
    if (found == record.end() || !found->is_object()) {
        return nullptr;
    }
    auto value = found->find("v");
    return value == found->end() ? nullptr : &*value;
}

}  // namespace

std::optional<SavedRecord> LastSavedRecord(store::Transaction& tx, const std::string& playerId) {
    auto data = tx.UserData(playerId, {SAVE_KEY});
    auto found = data.find(SAVE_KEY);
    // The limits are tested on the raw text, so a record that exceeds them is never parsed.
    if (found == data.end() || !common::json::ExceedsLimits(found->second.value).empty()) {
        return std::nullopt;
    }
    Json record = Json::parse(found->second.value, nullptr, false);
    if (!record.is_object()) {
        return std::nullopt;
    }
    SavedRecord saved;
    saved.updated = found->second.updated;
    const Json* ids = SealedValue(record, "ti_k");
    const Json* levels = SealedValue(record, "ti_v");
    // The two arrays are parallel: ids[i] has level levels[i], and a surplus in the longer one is
    // ignored. If either is missing, the record is still returned, with no tiles.
    if (ids != nullptr && levels != nullptr && ids->is_array() && levels->is_array()) {
        for (std::size_t i = 0; i < ids->size() && i < levels->size(); ++i) {
            if ((*ids)[i].is_string() && (*levels)[i].is_number_integer()) {
                saved.tiles[(*ids)[i].get<std::string>()] = (*levels)[i].get<std::int64_t>();
            }
        }
    }
    return saved;
}

std::int64_t TileCodeLevel(const SavedRecord& record, const std::string& tileCode) {
    std::int64_t level = 0;
    for (const auto& [id, tileLevel] : record.tiles) {
        std::size_t side = 0;
        while (side < id.size() && std::isdigit(static_cast<unsigned char>(id[side]))) {
            ++side;
        }
        // For "2F613" and code "F6", `side` is 1, the code matches at 1, and "13" remains as the
        // number. "2F6" does not count, as no digit follows the code.
        if (side == 0 || id.compare(side, tileCode.size(), tileCode) != 0) {
            continue;
        }
        std::size_t number = side + tileCode.size();
        bool numbered = number < id.size();
        for (std::size_t i = number; i < id.size(); ++i) {
            numbered = numbered && std::isdigit(static_cast<unsigned char>(id[i]));
        }
        if (numbered && tileLevel > level) {
            level = tileLevel;
        }
    }
    return level;
}

}  // namespace server
