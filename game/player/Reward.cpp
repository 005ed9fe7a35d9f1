/*
 * Works on owned rewards, both as single values and as the list in RewardsWrapper. The list
 * methods search from the front and change the first match, or nothing when none fits. Use and
 * UpdateRewardsExpiry save the record themselves; the other list changes leave that to the
 * inventory that calls them.
 */
#include "game/player/Reward.h"

#include "common/json/Record.h"
#include "game/content/RewardData.h"
#include "game/player/RecordContext.h"

namespace {

void SaveRecord() {
    RecordContext::Save();
}

// An empty text counts as not given, so an update can replace a text but not clear it.
void TakeIfSet(std::string& field, const std::string& value) {
    if (!value.empty()) {
        field = value;
    }
}

}  // namespace

Reward::Reward(bool /*dummy*/) {
    tileCode = "F6";
    source = "L3";
    brandName = "brand";
    rewardName = "Reward Name";
    rewardDesc = "Reward Desc";
    descLink = "Description Link";
    TnC = "Terms and Conditions";
    platform = "ONLINE";
    mechanic = "UNIQUE";
    validFrom = 1611273600;
    validTo = 1622505599;
    Coupon = "QV7K2M9XA";
    rwdTag = "Reward";
}

void Reward::Use() {
    isUsed = true;
    SaveRecord();
}

void Reward::UpdateExpiryStatus() {
    // A `validTo` of zero or less means no end. The end second itself still counts as valid: 1000
    // is flagged from clock 1001 on. An unknown clock of -1 is below every positive `validTo`, so
    // it flags nothing.
    if (validTo > 0 && validTo < RecordContext::Now()) {
        isExpired = true;
    }
}

RewardsWrapper RewardsWrapper::FromJsonText(std::string_view json) {
    return common::json::FromJson<RewardsWrapper>(json);
}

std::string RewardsWrapper::ToJsonText() const {
    return common::json::ToJson(*this);
}

void RewardsWrapper::FindAndSetRewardUsed(std::string_view rcode, std::string_view rkey) {
    for (auto& reward : rwdsArr) {
        // Skipping used entries lets two rewards with the same key and code be used one after the
        // other: the second call marks the second one.
        if (reward.rewardKey == rkey && reward.Coupon == rcode && !reward.isUsed) {
            reward.isUsed = true;
            return;
        }
    }
}

void RewardsWrapper::LoadRewardDataToReward(std::string_view rTileCode, const RewardData& rd) {
    for (auto& reward : rwdsArr) {
        if (reward.tileCode == rTileCode) {
            // These are plain assignments, so an empty text in the definition replaces the stored
            // one, unlike in UpdateRewardWithNewReward.
            reward.rewardKey = rd.rewardKey;
            reward.rewardName = rd.rewardName;
            reward.rewardDesc = rd.rewardDesc;
            reward.TnC = rd.tnc;
            return;
        }
    }
}

void RewardsWrapper::UpdateRewardWithNewReward(const Reward& rwd) {
    for (auto& reward : rwdsArr) {
        if (reward.rewardKey == rwd.rewardKey) {
            // Only descriptive texts are taken over; the code, the dates and the used and expired
            // flags stay those of the stored reward.
            TakeIfSet(reward.rewardName, rwd.rewardName);
            TakeIfSet(reward.rewardDesc, rwd.rewardDesc);
            TakeIfSet(reward.TnC, rwd.TnC);
            TakeIfSet(reward.brandName, rwd.brandName);
            TakeIfSet(reward.mechanic, rwd.mechanic);
            TakeIfSet(reward.platform, rwd.platform);
            return;
        }
    }
}

void RewardsWrapper::UpdateRewardsExpiry() {
    for (auto& reward : rwdsArr) {
        reward.UpdateExpiryStatus();
    }
    // One save after the loop covers all the rewards, and it happens even when no flag changed.
    SaveRecord();
}
