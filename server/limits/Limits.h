#pragma once
// How much one caller may ask of the service: rates per account, per network address and per
// player, and the sizes of what a player may store. Defaults are the production values, set
// well above what the game does in play; an operator or a test may change them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace server::limits {

class CounterStore;

struct RateLimit {
    std::int64_t count = 0;  // allowed in one window; 0 turns the limit off
    std::int64_t windowSeconds = 60;
};

struct Limits {
    // Sign-in with e-mail and password: failed attempts per e-mail address (the account is
    // locked for the rest of the window, the right password included), and attempts per
    // network address.
    RateLimit passwordFailuresPerAccount{10, 15 * 60};
    RateLimit passwordSignInsPerAddress{60, 60};
    // New accounts per network address: registrations, and accounts made by a sign-in.
    RateLimit registrationsPerAddress{20, 60 * 60};
    RateLimit accountsCreatedPerAddress{60, 10 * 60};
    // Recovery mails per e-mail address and per network address; resets per address.
    RateLimit recoveryMailsPerAccount{3, 60 * 60};
    RateLimit recoveryMailsPerAddress{20, 60 * 60};
    RateLimit resetsPerAddress{20, 10 * 60};
    // Player events per player.
    RateLimit eventsPerPlayerMinute{120, 60};
    RateLimit eventsPerPlayerDay{20000, 24 * 60 * 60};
    // Server functions: store orders and chance rewards per player and day.
    RateLimit ordersPerPlayerDay{5, 24 * 60 * 60};
    RateLimit chanceRewardsPerPlayerDay{3, 24 * 60 * 60};

    // Sizes. A request body is bounded by the HTTP front too; this bound also holds for the
    // in-process client.
    std::size_t maxRequestBytes = 1024 * 1024;
    std::size_t maxUserDataValueBytes = 128 * 1024;
    std::size_t maxUserDataKeys = 100;
    std::size_t maxEventBodyBytes = 8 * 1024;
};

// Counts one attempt against `limit` under `key`; throws ApiError (429,
// APIClientRequestRateLimitExceeded, with the seconds until the window ends) when the count
// passes the limit.
void Spend(CounterStore& counters, const std::string& key, const RateLimit& limit,
           std::int64_t now);
// Throws the same refusal when the count already reached the limit, without counting.
void Check(CounterStore& counters, const std::string& key, const RateLimit& limit,
           std::int64_t now);
// Counts without checking (failures counted after the fact).
void Count(CounterStore& counters, const std::string& key, const RateLimit& limit,
           std::int64_t now);

}  // namespace server::limits
