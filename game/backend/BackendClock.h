#pragma once
// The backend clock: Unix seconds as the service last read them, counted on by one for every
// real-time second since. It works on a field its owner keeps (the backend interface's
// `serverUnixTime`), so whoever reads that field sees the clock; the owner drives it from a
// routine that waits for `IsDue` and then calls `Tick`.
//
// Due times move on by whole seconds, so the clock keeps pace with real time however the
// frames fall; a frame that took longer than a second catches up on the next frames.

#include <cstdint>

namespace BackendComms {

class BackendClock {
public:
    // `unixSeconds` is the owner's field; it must outlive the clock.
    explicit BackendClock(std::int64_t& unixSeconds) : unixSeconds_(unixSeconds) {}
    BackendClock(const BackendClock&) = delete;
    BackendClock& operator=(const BackendClock&) = delete;

    // The seconds count on from `realNow` (real time since start-up, in seconds).
    void CountFrom(double realNow) { nextTick_ = realNow + 1.0; }
    // The service's reading replaces the clock, with nothing left to catch up: the seconds
    // count on from `realNow` (a long pause is not added on top of the service's time).
    void Set(std::int64_t unixSeconds, double realNow) {
        unixSeconds_ = unixSeconds;
        CountFrom(realNow);
    }
    // Whether the next second is due at `realNow`.
    bool IsDue(double realNow) const { return realNow + SLACK >= nextTick_; }
    // Counts one second on; the next is due a second after this one was.
    void Tick() {
        ++unixSeconds_;
        nextTick_ += 1.0;
    }

    // Whether the owner's routine is counting (it starts with the first reading).
    bool running = false;

private:
    static constexpr double SLACK = 1e-6;
    std::int64_t& unixSeconds_;
    double nextTick_ = 0.0;  // real time of the next second
};

}  // namespace BackendComms
