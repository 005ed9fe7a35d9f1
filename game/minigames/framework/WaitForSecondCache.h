#pragma once
// Shared waits by duration, for routines that wait the same few durations again and again:
//
//     co_await WaitForSecondCache::GetWFSCache(0.5);
//     co_await WaitForSecondCache::WAIT_TIME_HAFT;
//
// A wait made once per duration and kept for the process (scaled time). Main thread only.

#include <map>
#include <memory>

#include "engine/routine/Routine.h"

namespace framework {

struct WaitForSeconds {
    double seconds = 0;
    engine::WaitAwaiter operator co_await() const { return engine::WaitSeconds(seconds); }
};

class WaitForSecondCache {
public:
    static constexpr WaitForSeconds WAIT_TIME_MIN{0.05};
    static constexpr WaitForSeconds WAIT_TIME_ZERO_POINT_ONE{0.1};
    static constexpr WaitForSeconds WAIT_TIME_QUARTER{0.25};
    static constexpr WaitForSeconds WAIT_TIME_ZERO_POINT_THIRTY_FIVE{0.35};
    static constexpr WaitForSeconds WAIT_TIME_HAFT{0.5};
    static constexpr WaitForSeconds WAIT_TIME_ONE{1};
    static constexpr WaitForSeconds WAIT_TIME_ONE_POINT_FIVE{1.5};
    static constexpr WaitForSeconds WAIT_TIME_TWO{2};
    static constexpr WaitForSeconds WAIT_TIME_THREE{3};
    static constexpr WaitForSeconds WAIT_TIME_FOUR{4};
    static constexpr WaitForSeconds WAIT_TIME_FIVE{5};
    static constexpr WaitForSeconds WAIT_TIME_EIGHT{8};

    // The shared wait of `key` seconds, made on the first request.
    static const WaitForSeconds& GetWFSCache(double key) {
        auto& slot = dictionaryWPS()[key];
        if (!slot) {
            slot = std::make_unique<WaitForSeconds>(WaitForSeconds{key});
        }
        return *slot;
    }

private:
    static std::map<double, std::unique_ptr<WaitForSeconds>>& dictionaryWPS() {
        static std::map<double, std::unique_ptr<WaitForSeconds>> waits;
        return waits;
    }
};

}  // namespace framework
