/*
 * Wraps the game's server functions as calls that build a JSON argument and hand it to Run. Run
 * checks for a client, starts the function and filters the answer: results go through ResultText,
 * errors are passed on unchanged. The shared flag `alive_`, lowered by the destructor, decides
 * whether an answer still reaches the caller's handlers.
 */
#include "game/backend/ServerFunctions.h"

#include <nlohmann/json.hpp>

#include "common/api/ServerFunctionCalls.h"
#include "engine/core/Log.h"
#include "game/content/BoardInfo.h"

namespace BackendComms {
namespace {

using Json = nlohmann::json;
namespace fn = common::api::functions;

// A function may answer with an object or with the object's text in a JSON string.
std::string ResultText(const std::string& functionResult) {
    // Only text starting with a quote can be a JSON string, so objects skip the parse. "\"{}\""
    // comes back as {}, and a broken string comes back unchanged.
    if (functionResult.empty() || functionResult.front() != '"') {
        return functionResult;
    }
    const Json text = Json::parse(functionResult, nullptr, false);
    return text.is_string() ? text.get<std::string>() : functionResult;
}

}  // namespace

bool ServerFunctions::HasClient(const char* operation) const {
    if (client_ == nullptr) {
        engine::Log::Error(std::string("FrontBackInterface: no backend client for ") + operation);
        return false;
    }
    return true;
}

void ServerFunctions::Run(const std::string& name, const std::string& argumentJson,
                          OnFunctionResult onResult, OnError onError) {
    // Without a client the call ends with the log entry, and neither handler runs.
    if (!HasClient(name.c_str())) {
        return;
    }
    // Each handler keeps its own share of the flag, so the flag can still be read after this
    // object is destroyed. Capturing `this` instead would leave nothing valid to test.
    client_->ExecuteCloudScript(
        name, argumentJson, true,
        [alive = alive_, onResult = std::move(onResult)](const CloudScriptResult& result) {
            if (*alive && onResult) {
                onResult(ResultText(result.functionResult));
            }
        },
        [alive = alive_, onError = std::move(onError)](const BackendError& error) {
            if (*alive && onError) {
                onError(error);
            }
        });
}

void ServerFunctions::GetNormalL3Reward(const std::string& tcode, OnFunctionResult onResult,
                                        OnError onError) {
    // The nested braces make an object, since the inner pair starts with a string: code F5 gives
    // {"RewardTileCode":"F5"}. Building it this way also escapes quotes in the code.
    Run(fn::TileReward::NAME, Json{{fn::TileReward::Argument::REWARD_TILE_CODE, tcode}}.dump(),
        std::move(onResult), std::move(onError));
}

void ServerFunctions::GetNormalL3Reward(const std::string& tcode, bool newPlayer,
                                        OnFunctionResult onResult, OnError onError) {
    using Argument = fn::TileReward::Argument;
    Run(fn::TileReward::NAME,
        Json{{Argument::REWARD_TILE_CODE, tcode}, {Argument::NEW_PLAYER, newPlayer}}.dump(),
        std::move(onResult), std::move(onError));
}

// Returns an owned string, so the result does not depend on the lifetime of `board`.
std::string ServerFunctions::ZoneCodeOfBoard(std::string_view board) {
    const BoardInfo* info = FindBoard(board);
    return info != nullptr ? std::string(info->zoneRewardCode) : std::string();
}

void ServerFunctions::GetZoneReward(const std::string& board, OnFunctionResult onResult,
                                    OnError onError) {
    // A board that FindBoard does not know is still sent, with an empty code.
    Run(fn::ZoneReward::NAME,
        Json{{fn::ZoneReward::Argument::REWARD_TILE_CODE, ZoneCodeOfBoard(board)}}.dump(),
        std::move(onResult), std::move(onError));
}

void ServerFunctions::GetChanceReward(OnFunctionResult onResult, OnError onError) {
    Run(fn::ChanceReward::NAME, "", std::move(onResult), std::move(onError));
}

void ServerFunctions::GetRewardStore(OnFunctionResult onResult, OnError onError) {
    // "{}" sends an empty object, unlike the "" of GetChanceReward, which sends no argument.
    Run(fn::StoreCatalogue::NAME, "{}", std::move(onResult), std::move(onError));
}

void ServerFunctions::SendRewardShopOrder(const std::string& rwdKey, OnFunctionResult onResult,
                                          OnError onError) {
    Run(fn::Order::NAME, Json{{fn::Order::Argument::ORDER_KEY, rwdKey}}.dump(), std::move(onResult),
        std::move(onError));
}

}  // namespace BackendComms
