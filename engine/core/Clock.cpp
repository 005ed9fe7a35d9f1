/*
 * Reads real time from the system, or simulated time from one stored number that only Advance
 * moves, with UTC worked out from it.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace engine {

double RealClock::MonotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t RealClock::UtcMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(std::int64_t utcEpochMilliseconds)
    : utcBaseMilliseconds_(utcEpochMilliseconds) {}

double ManualClock::MonotonicSeconds() const {
    std::lock_guard lock(mutex_);
    return monotonic_;
}

std::int64_t ManualClock::UtcMilliseconds() const {
    std::lock_guard lock(mutex_);
    // Rounding the whole span since the base keeps errors from piling up: sixty advances of 1/60 s
    // give 1000 ms, not 60 * 17.
    const double elapsed = monotonic_ - utcBaseMonotonic_;
    return utcBaseMilliseconds_ + static_cast<std::int64_t>(std::llround(elapsed * 1000.0));
}

void ManualClock::Advance(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds >= 0.0)) {
        throw std::invalid_argument("ManualClock::Advance needs a non-negative duration");
    }
    std::lock_guard lock(mutex_);
    monotonic_ += seconds;
}

void ManualClock::SetUtcEpochMilliseconds(std::int64_t utcMilliseconds) {
    std::lock_guard lock(mutex_);
    // Both halves of the base change under one lock, so no reader pairs old with new.
    utcBaseMonotonic_ = monotonic_;
    utcBaseMilliseconds_ = utcMilliseconds;
}

}  // namespace engine
