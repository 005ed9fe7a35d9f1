#pragma once
// How the rewards list reads a reward: whether it has passed its end date on the backend clock,
// its expiry line and its use status. Pure functions, shared by the list and its tests.

#include <cstdint>
#include <string>

struct Reward;

namespace RewardListing {

// A reward with no end date never expires by time: its line says so rather than show a date
// (a fixed one would long have passed while the reward still reads "Use").
inline constexpr const char* DEFAULT_EXPIRY_TEXT = "No expiry date";

// `validTo` is positive and earlier than `now` (Unix seconds of the backend clock).
bool IsExpiredByTime(const Reward& reward, std::int64_t now);
// Whether the list puts the reward among the used or expired ones.
bool IsInactive(const Reward& reward, std::int64_t now);
// "No expiry date" for no end date, else "Valid til dd MMM yyyy" in local time.
std::string ExpiryText(std::int64_t validTo);
// "Used", "Expired" (flagged), or "Use".
std::string UseStatus(const Reward& reward);

}  // namespace RewardListing
