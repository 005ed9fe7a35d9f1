/*
 * Advances scaled and unscaled time from a monotonic clock, once per BeginFrame call. The frame
 * values stay fixed between calls, whereas realtimeSinceStartup and the UTC readings query the
 * clock each time.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace engine {

Time::Time(const Clock& clock)
    : clock_(clock), startMonotonic_(clock.MonotonicSeconds()), lastMonotonic_(startMonotonic_) {}

double Time::realtimeSinceStartup() const {
    return clock_.MonotonicSeconds() - startMonotonic_;
}

void Time::SetTimeScale(double scale) {
    timeScale_ = std::max(0.0, scale);
}

std::int64_t Time::UtcMilliseconds() const {
    return clock_.UtcMilliseconds();
}

std::int64_t Time::UtcSeconds() const {
    return clock_.UtcMilliseconds() / 1000;
}

double Time::BeginFrame() {
    const double now = clock_.MonotonicSeconds();
    // A clock that steps back yields a zero delta, so the accumulated times do not decrease.
    unscaledDeltaTime_ = std::max(0.0, now - lastMonotonic_);
    lastMonotonic_ = now;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
    return unscaledDeltaTime_;
}

}  // namespace engine
