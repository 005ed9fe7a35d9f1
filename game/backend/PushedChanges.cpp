/*
 * Reads the server's pushed resource changes and adds them to the player's inventory.
 * HasPushedChanges tells whether there is text to handle, and ApplyPushedChanges parses it.
 * Applying takes two passes over the same table: the first checks each amount and stores it, the
 * second touches the inventory.
 */
#include "game/backend/PushedChanges.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iterator>
#include <limits>

#include "common/api/ServerFunctionCalls.h"
#include "engine/core/Log.h"
#include "game/player/PlayerInventory.h"

namespace BackendComms {
namespace {

using Enumerations::ResourceType;
using Result = common::api::functions::SendToFrontend::Result;

// Ties a key of the result to the resource it changes. The table's order is the order of
// application, and `amounts` is indexed by the same positions.
struct PushedChange {
    const char* key;
    ResourceType resource;
};
constexpr PushedChange PUSHED_CHANGES[] = {{Result::MONEY_CHANGE, ResourceType::MONEY},
                                           {Result::ROLL_CHANGE, ResourceType::ROLL},
                                           {Result::RIDE_CHANGE, ResourceType::RIDES}};

}  // namespace

bool HasPushedChanges(const std::string& resultJson) {
    return !resultJson.empty() && resultJson != "null";
}

bool ApplyPushedChanges(const std::string& resultJson, PlayerInventory* inventory) {
    // With exceptions off, malformed text gives a discarded value, which fails the object test
    // below like an array or a number does.
    const nlohmann::json changes = nlohmann::json::parse(resultJson, nullptr, false);
    if (!changes.is_object()) {
        engine::Log::Error("Error receiving inventory change info");
        engine::Log::Error("the pushed changes are not a JSON object: " +
                           resultJson.substr(0, 200));
        return false;
    }
    // All or nothing: a change that cannot apply (not a whole number, or beyond 32 bits, as
    // the sum of two large pushes is) leaves every change unapplied and unacknowledged, so the
    // server keeps them for the operator instead of closing what never arrived.
    std::int32_t amounts[std::size(PUSHED_CHANGES)] = {};
    for (std::size_t i = 0; i < std::size(PUSHED_CHANGES); ++i) {
        auto value = changes.find(PUSHED_CHANGES[i].key);
        if (value == changes.end() || value->is_null()) {
            continue;
        }
        // Unsigned values are compared as unsigned, since 18446744073709551615 read as a signed
        // 64-bit number would turn into -1 and pass. 2147483647 fits and 2147483648 does not; 3.0
        // is refused because it parses as floating point.
        const bool fits =
            value->is_number_unsigned()
                ? value->get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : value->is_number_integer() &&
                      value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            engine::Log::Error(std::string("Pushed change \"") + PUSHED_CHANGES[i].key +
                               "\" cannot apply: not a 32-bit whole number; nothing applied");
            return false;
        }
        amounts[i] = static_cast<std::int32_t>(value->get<std::int64_t>());
    }
    for (std::size_t i = 0; i < std::size(PUSHED_CHANGES); ++i) {
        if (amounts[i] != 0 && inventory != nullptr) {
            inventory->Increment(PUSHED_CHANGES[i].resource, amounts[i]);
        }
    }
    return true;
}

}  // namespace BackendComms
