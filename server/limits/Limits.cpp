/*
 * Applies fixed-window limits on top of a `CounterStore`. `Spend` counts and tests in one step;
 * `Check` and `Count` split the two. A limit of 0 or less leaves the store untouched.
 */
#include "server/limits/Limits.h"

#include "server/ApiError.h"
#include "server/limits/CounterStore.h"

namespace server::limits {
namespace {

[[noreturn]] void Refuse(const RateLimit& limit, std::int64_t now) {
    // The second modulo keeps the result in range for a negative `now`. With a 60-second window,
    // `now` 130 is 10 in, leaving 50.
    const std::int64_t intoWindow =
        ((now % limit.windowSeconds) + limit.windowSeconds) % limit.windowSeconds;
    throw ApiError(errors::TOO_MANY_REQUESTS,
                   "Too many requests; try again in " +
                       std::to_string(limit.windowSeconds - intoWindow) + " seconds",
                   limit.windowSeconds - intoWindow);
}

}  // namespace

void Spend(CounterStore& counters, const std::string& key, const RateLimit& limit,
           std::int64_t now) {
    if (limit.count <= 0) {
        return;
    }
    // The new count includes this attempt: a limit of 5 passes the fifth and refuses the sixth,
    // which stays counted.
    if (counters.Add(key, limit.windowSeconds, now, 1) > limit.count) {
        Refuse(limit, now);
    }
}

void Check(CounterStore& counters, const std::string& key, const RateLimit& limit,
           std::int64_t now) {
    if (limit.count > 0 && counters.Count(key, limit.windowSeconds, now) >= limit.count) {
        Refuse(limit, now);
    }
}

void Count(CounterStore& counters, const std::string& key, const RateLimit& limit,
           std::int64_t now) {
    if (limit.count > 0) {
        counters.Add(key, limit.windowSeconds, now, 1);
    }
}

}  // namespace server::limits
