#pragma once
// The game's server functions, run through "ExecuteCloudScript" (common/api/BackendCalls.h):
// for each, the function name (`FunctionName`) and the field names of its argument
// (`FunctionParameter`) and of its result (`FunctionResult`). Written once for the service's
// functions (server/CloudFunctions.cpp) and the game's callers (game/backend/).

namespace common::api::functions {

// The resource changes an operator queued for the player; the result is null when none wait.
struct SendToFrontend {
    static constexpr const char* NAME = "PlayFabSendToFrontendSpecificPlayer";
    struct Result {
        static constexpr const char* MONEY_CHANGE = "quorvaleDollarChange";
        static constexpr const char* ROLL_CHANGE = "diceRollChange";
        static constexpr const char* RIDE_CHANGE = "rideChange";
    };
};

// The notice that the pushed changes were applied.
struct ChangeCompleted {
    static constexpr const char* NAME = "NotifyServerPlayerInventoryChangeCompleted";
    struct Argument {
        static constexpr const char* REQUEST_ID = "requestId";
    };
};

// The balances the game reports after every save; the store checks prices against them.
struct ReportInventory {
    static constexpr const char* NAME = "SendToServerPlayerInventory";
    struct Argument {
        static constexpr const char* MONEY = "quorvaleDollar";
        static constexpr const char* DICE_ROLLS = "diceRolls";
        static constexpr const char* RIDES = "rides";
    };
};

// A tile's level-3 reward; the result is a reward record (common/records/Reward.h).
struct TileReward {
    static constexpr const char* NAME = "RewardServer";
    struct Argument {
        static constexpr const char* REWARD_TILE_CODE = "RewardTileCode";
        static constexpr const char* NEW_PLAYER = "NewPlayer";  // the two-part tiles only
    };
};

// A completed board's zone reward; the result is a reward record.
struct ZoneReward {
    static constexpr const char* NAME = "SubZoneServer";
    struct Argument {
        static constexpr const char* REWARD_TILE_CODE = TileReward::Argument::REWARD_TILE_CODE;
    };
};

// A chance tile's reward; no argument, the result is a reward record.
struct ChanceReward {
    static constexpr const char* NAME = "ChanceTilesServer";
};

// The store catalogue.
struct StoreCatalogue {
    static constexpr const char* NAME = "GetItemsShop";
};

// A store order; the result is the bought reward record.
struct Order {
    static constexpr const char* NAME = "oderItem";
    struct Argument {
        static constexpr const char* ORDER_KEY = "oderKey";
    };
};

// When the reward texts last changed.
struct LastRewardTextChange {
    static constexpr const char* NAME = "GetDateOfLastUpdateOfRewardInfo";
    struct Result {
        static constexpr const char* DATE_TIME = "dateTimeString";  // Unix seconds
    };
};

// One reward's current texts; the result is a reward record.
struct RewardInfo {
    static constexpr const char* NAME = "GetRewardInfo";
    struct Argument {
        static constexpr const char* REWARD_KEY = "rewardKey";
    };
};

}  // namespace common::api::functions
