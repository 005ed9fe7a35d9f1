#pragma once
// The game's server functions, run through the backend client for the other parts of the game
// (the tiles' rewards, the chance reward, the store) and for the backend interface itself. A
// function's result, as JSON text ("" when it returned nothing; a result that is a JSON string
// is handed over as the text it holds), or its error goes to the caller's handlers and nowhere
// else. Answers that arrive after this object is gone are dropped.
//
// The client is read at every call from the owner's field, which the scene builder fills.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/backend/BackendClient.h"

namespace BackendComms {

class ServerFunctions {
public:
    using OnFunctionResult = std::function<void(const std::string& resultJson)>;

    // `client` is the owner's field (not owned); the field must outlive this object.
    explicit ServerFunctions(BackendClient* const& client)
        : client_(client), alive_(std::make_shared<bool>(true)) {}
    ~ServerFunctions() { *alive_ = false; }
    ServerFunctions(const ServerFunctions&) = delete;
    ServerFunctions& operator=(const ServerFunctions&) = delete;

    // Whether there is a client; logs the operation that could not run when there is none.
    bool HasClient(const char* operation) const;

    // Runs the function `name` with `argumentJson` ("" sends no argument).
    void Run(const std::string& name, const std::string& argumentJson, OnFunctionResult onResult,
             OnError onError);

    // "RewardServer": {"RewardTileCode": code}.
    void GetNormalL3Reward(const std::string& tcode, OnFunctionResult onResult, OnError onError);
    // The two-part tiles' form: {"RewardTileCode": code, "NewPlayer": newPlayer}.
    void GetNormalL3Reward(const std::string& tcode, bool newPlayer, OnFunctionResult onResult,
                           OnError onError);
    // "SubZoneServer" with the zone code of the completed board.
    void GetZoneReward(const std::string& board, OnFunctionResult onResult, OnError onError);
    void GetChanceReward(OnFunctionResult onResult, OnError onError);
    void GetRewardStore(OnFunctionResult onResult, OnError onError);
    void SendRewardShopOrder(const std::string& rwdKey, OnFunctionResult onResult, OnError onError);

    // The zone code "SubZoneServer" is asked for on completing a board; "" for other slugs.
    static std::string ZoneCodeOfBoard(std::string_view board);

private:
    BackendClient* const& client_;
    std::shared_ptr<bool> alive_;
};

}  // namespace BackendComms
