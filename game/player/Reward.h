#pragma once
// The game's view of an owned reward (the shared record of common/records/Reward.h) and the
// owned-reward list the inventory keeps. Rewards are values: a screen's copy is not the stored
// one, so using a reward marks the copy and then the stored entry by its code and key.

#include <string>
#include <string_view>
#include <vector>

#include "common/records/Reward.h"

struct RewardData;

struct Reward : common::records::Reward {
    Reward() = default;
    Reward(const common::records::Reward& record) : common::records::Reward(record) {}
    // The sample reward of the screen test fixtures (the flag only selects this form).
    explicit Reward(bool dummy);

    const std::string& RewardKey() const { return rewardKey; }
    const std::string& RedemptionCode() const { return Coupon; }
    bool IsExpired() const { return isExpired; }
    bool IsUsed() const { return isUsed; }

    // Marks this reward used, then saves the player record.
    void Use();
    // Flags the reward expired once `validTo` (when positive) is earlier than the backend
    // clock. The flag is never cleared.
    void UpdateExpiryStatus();
};

struct RewardsWrapper {
    std::vector<Reward> rwdsArr;  // in the order won

    // Reads the list's JSON form {"rwdsArr": [...]}. Throws common::json::JsonError.
    static RewardsWrapper FromJsonText(std::string_view json);
    std::string ToJsonText() const;

    // The first stored reward with that key and code that is not yet used becomes used.
    void FindAndSetRewardUsed(std::string_view rcode, std::string_view rkey);
    // The first stored reward of the tile takes the definition's key, name, description and
    // terms.
    void LoadRewardDataToReward(std::string_view rTileCode, const RewardData& rd);
    // The first stored reward with the same key takes each of the new texts that is not empty.
    void UpdateRewardWithNewReward(const Reward& rwd);
    // Updates every reward's expiry flag, then saves the player record.
    void UpdateRewardsExpiry();

    template <typename V>
    void VisitFields(V& v) {
        v("rwdsArr", rwdsArr);
    }
};
