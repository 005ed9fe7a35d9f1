#pragma once
// The owned-reward record as the backend's server functions answer it and the saved record
// keeps it: one JSON object of sixteen keys, in this order. A plain value record shared by the
// game and the backend service; the game's operations on it live in game/player/Reward.h.

#include <cstdint>
#include <string>

namespace common::records {

struct Reward {
    std::string tileCode;  // tile or zone the reward came from
    std::string source;    // "L3", "chance", "ZONE" or "STORE"
    std::string rewardKey;
    std::string brandName;
    std::string rewardName;
    std::string rewardDesc;
    std::string descLink;
    std::string TnC;
    std::string platform;  // "PHYSICAL" or "ONLINE"
    std::string mechanic;  // a RewardType name
    std::int32_t validFrom = 0;
    std::int32_t validTo = 0;  // 0 or less: never expires
    std::string Coupon;        // the redemption code
    bool isExpired = false;
    bool isUsed = false;
    std::string rwdTag;

    template <typename V>
    void VisitFields(V& v) {
        v("tileCode", tileCode);
        v("source", source);
        v("rewardKey", rewardKey);
        v("brandName", brandName);
        v("rewardName", rewardName);
        v("rewardDesc", rewardDesc);
        v("descLink", descLink);
        v("TnC", TnC);
        v("platform", platform);
        v("mechanic", mechanic);
        v("validFrom", validFrom);
        v("validTo", validTo);
        v("Coupon", Coupon);
        v("isExpired", isExpired);
        v("isUsed", isUsed);
        v("rwdTag", rwdTag);
    }

    bool operator==(const Reward&) const = default;
};

}  // namespace common::records
