/*
 * Parses the economy numbers and reads the per-level arrays through one bounds-checked helper, so
 * a short array raises an error instead of being read past its end.
 */
#include "game/content/GameVariables.h"

#include <stdexcept>
#include <string>

#include "common/json/Record.h"

namespace {

std::int32_t AtLevel(const std::vector<std::int32_t>& values, const char* name,
                     std::int32_t level) {
    // With three entries, levels 0 to 2 pass while -1 and 3 throw. An empty array rejects level 0
    // too.
    if (level < 0 || static_cast<std::size_t>(level) >= values.size()) {
        throw std::out_of_range(std::string(name) + " has no entry for level " +
                                std::to_string(level) + " (it has " +
                                std::to_string(values.size()) + ")");
    }
    return values[static_cast<std::size_t>(level)];
}

}  // namespace

GameVariables GameVariables::FromJsonText(std::string_view json) {
    return common::json::FromJson<GameVariables>(json);
}

std::int32_t GameVariables::GetUpgradeCost(std::int32_t currTileLevel) const {
    return AtLevel(tileCosts, "tileCosts", currTileLevel);
}

std::int32_t GameVariables::GetTileRentAmount(std::int32_t currTileLevel) const {
    return AtLevel(tileRent, "tileRent", currTileLevel);
}
