#pragma once
// Keeps the database its size while the server runs: removes sessions that expired, player
// events older than the retention (Settings::playerEventRetentionSeconds) and rate-limit
// counters whose window ended. A pass removes rows
// in small writes of their own, so a save queued meanwhile waits for one step at most, never
// for the whole pass. `Start` runs a pass at every interval on a thread of its own until
// `Stop`; `RunPass` runs one now (what the tests call, on their own clock).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "server/Settings.h"
#include "server/store/Store.h"

namespace server {

struct HousekeepingPass {
    std::int64_t sessions = 0;  // expired sessions removed
    std::int64_t events = 0;    // player events removed
    std::int64_t counters = 0;  // rate-limit counters whose window ended
};

class Housekeeping {
public:
    // Rows one write removes at most.
    static constexpr std::int64_t ROWS_PER_STEP = 500;

    // The clock and the retention come from `settings` (the system clock when it has none).
    Housekeeping(store::Store& store, const Settings& settings);
    ~Housekeeping();
    Housekeeping(const Housekeeping&) = delete;
    Housekeeping& operator=(const Housekeeping&) = delete;

    HousekeepingPass RunPass();

    // `onPass` is told after each background pass, on the housekeeping thread; a pass that
    // fails is told nothing and the next one tries again.
    void Start(std::chrono::milliseconds interval,
               std::function<void(const HousekeepingPass&)> onPass = {});
    void Stop();

private:
    store::Store& store_;
    std::function<std::int64_t()> clock_;
    std::int64_t eventRetentionSeconds_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
