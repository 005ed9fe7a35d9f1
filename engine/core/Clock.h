#pragma once
// The one source of time. Everything time-based in the engine (frame deltas, real-time waits,
// the device's UTC clock) reads a Clock, so tests and the automation driver can run on a
// manual clock and advance it exactly.

#include <cstdint>
#include <mutex>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary origin.
    virtual double MonotonicSeconds() const = 0;
    // The device's wall clock: milliseconds since the Unix epoch, UTC.
    virtual std::int64_t UtcMilliseconds() const = 0;
};

class RealClock final : public Clock {
public:
    double MonotonicSeconds() const override;
    std::int64_t UtcMilliseconds() const override;
};

// Time stands still until `Advance` moves it; both readings move together. Thread-safe: a
// service running on a worker thread may read the clock the main thread advances.
class ManualClock final : public Clock {
public:
    // Starts at monotonic 0 and UTC `utcEpochMilliseconds` (2026-01-01 by default).
    explicit ManualClock(std::int64_t utcEpochMilliseconds = 1767225600000);

    double MonotonicSeconds() const override;
    std::int64_t UtcMilliseconds() const override;

    void Advance(double seconds);
    // Sets the UTC reading at the current instant; later advances move it on from there.
    void SetUtcEpochMilliseconds(std::int64_t utcMilliseconds);

private:
    mutable std::mutex mutex_;
    double monotonic_ = 0.0;
    double utcBaseMonotonic_ = 0.0;
    std::int64_t utcBaseMilliseconds_;
};

}  // namespace engine
