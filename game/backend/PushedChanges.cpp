#include "game/backend/PushedChanges.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

#include "common/api/ServerFunctionCalls.h"
#include "engine/core/Log.h"
#include "game/player/PlayerInventory.h"

namespace BackendComms {
namespace {

using Enumerations::ResourceType;
using Result = common::api::functions::SendToFrontend::Result;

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
    const nlohmann::json changes = nlohmann::json::parse(resultJson, nullptr, false);
    if (!changes.is_object()) {
        engine::Log::Error("Error receiving inventory change info");
        engine::Log::Error("the pushed changes are not a JSON object: " + resultJson);
        return false;
    }
    for (const PushedChange& change : PUSHED_CHANGES) {
        auto value = changes.find(change.key);
        if (value == changes.end() || !value->is_number_integer()) {
            continue;
        }
        const auto amount = value->get<std::int64_t>();
        if (amount == 0 || amount < std::numeric_limits<std::int32_t>::min() ||
            amount > std::numeric_limits<std::int32_t>::max()) {
            continue;
        }
        if (inventory != nullptr) {
            inventory->Increment(change.resource, static_cast<std::int32_t>(amount));
        }
    }
    return true;
}

}  // namespace BackendComms
