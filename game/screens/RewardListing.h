#pragma once
// How the rewards list reads a reward: whether it has passed its end date on the backend clock,
// its expiry line and its use status. Pure functions, shared by the list and its tests.

#include <cstdint>
#include <string>

struct Reward;

namespace RewardListing {

inline constexpr const char* DEFAULT_EXPIRY_TEXT = "Valid til June 2021";

// `validTo` is positive and earlier than `now` (Unix seconds of the backend clock).
bool IsExpiredByTime(const Reward& reward, std::int64_t now);
// Whether the list puts the reward among the used or expired ones.
bool IsInactive(const Reward& reward, std::int64_t now);
// "Valid til June 2021" for no end date, else "Valid til dd MMM yyyy" in local time.
std::string ExpiryText(std::int64_t validTo);
// "Used", "Expired" (flagged), or "Use".
std::string UseStatus(const Reward& reward);

}  // namespace RewardListing
