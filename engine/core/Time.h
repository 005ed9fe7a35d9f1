#pragma once
// Frame time as game code sees it. The frame loop updates it once per frame from its Clock;
// `realtimeSinceStartup` and the UTC readings look at the clock itself.

#include <cstdint>

namespace engine {

class Clock;

class Time {
public:
    explicit Time(const Clock& clock);

    // Seconds of the last frame, scaled by `timeScale`.
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since start-up, as of the current frame.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Real seconds since start-up, read from the clock now.
    double realtimeSinceStartup() const;
    std::int64_t frameCount() const { return frameCount_; }

    double timeScale() const { return timeScale_; }
    // Negative scales are refused (clamped to 0).
    void SetTimeScale(double scale);

    // The device's UTC clock.
    std::int64_t UtcMilliseconds() const;
    std::int64_t UtcSeconds() const;

    // Called by the frame loop at the start of a frame; returns the unscaled delta.
    double BeginFrame();

private:
    const Clock& clock_;
    double startMonotonic_;
    double lastMonotonic_;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double timeScale_ = 1.0;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
