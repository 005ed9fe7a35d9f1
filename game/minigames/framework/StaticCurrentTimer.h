#pragma once
// Clock readings of the framework in the device's local time, counted from 1970-01-01 00:00 in
// the same local reckoning (so a day starts at local midnight), truncated to whole numbers. Now
// is the running engine's clock (simulated under the driver), or the system clock without one.
// Each reading also comes in a form that takes the local time, for tests.

#include <cstdint>
#include <ctime>

namespace framework {

class StaticCurrentTimer {
public:
    static std::tm LocalNow();

    static std::int64_t CurrentTimeInSecond() { return CurrentTimeInSecond(LocalNow()); }
    static std::int64_t CurrentNextTimeInSecond(double minute) {
        return CurrentNextTimeInSecond(LocalNow(), minute);
    }
    static std::int64_t CurrentTimeDayInSecond() { return CurrentTimeDayInSecond(LocalNow()); }
    static std::int64_t CurrenTimeInDay() { return CurrenTimeInDay(LocalNow()); }
    static std::int64_t CurrenTimeAddDay(int day) { return CurrenTimeAddDay(LocalNow(), day); }
    static int CurrentSecondInDay() { return CurrentSecondInDay(LocalNow()); }

    static std::int64_t CurrentTimeInSecond(const std::tm& now);
    static std::int64_t CurrentNextTimeInSecond(const std::tm& now, double minute);
    // Seconds to today 23:59:59.
    static std::int64_t CurrentTimeDayInSecond(const std::tm& now);
    static std::int64_t CurrenTimeInDay(const std::tm& now);
    // Whole days to today 00:00:01 plus `day` days.
    static std::int64_t CurrenTimeAddDay(const std::tm& now, int day);
    static int CurrentSecondInDay(const std::tm& now);
};

}  // namespace framework
