/*
 * Derives a reward's list status from its end date and its used and expired flags, with the clock
 * passed in by the caller.
 */
#include "game/screens/RewardListing.h"

#include <array>
#include <ctime>

#include "game/player/Reward.h"

namespace RewardListing {

bool IsExpiredByTime(const Reward& reward, std::int64_t now) {
    // The end second itself still counts as valid: with validTo 1000, now 1000 gives false and
    // 1001 gives true.
    return reward.validTo > 0 && reward.validTo < now;
}

bool IsInactive(const Reward& reward, std::int64_t now) {
    return IsExpiredByTime(reward, now) || reward.IsExpired() || reward.IsUsed();
}

std::string ExpiryText(std::int64_t validTo) {
    if (validTo <= 0) {
        return DEFAULT_EXPIRY_TEXT;
    }
    const std::time_t t = static_cast<std::time_t>(validTo);
    std::tm local{};
    // A time that cannot be converted to a calendar date falls back to the same text.
    if (localtime_r(&t, &local) == nullptr) {
        return DEFAULT_EXPIRY_TEXT;
    }
    std::array<char, 32> out{};
    std::strftime(out.data(), out.size(), "%d %b %Y", &local);
    return std::string("Valid til ") + out.data();
}

std::string UseStatus(const Reward& reward) {
    // Used wins when both flags are set.
    if (reward.IsUsed()) {
        return "Used";
    }
    return reward.IsExpired() ? "Expired" : "Use";
}

}  // namespace RewardListing
