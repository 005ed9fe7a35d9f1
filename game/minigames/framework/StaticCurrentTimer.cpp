/*
 * Turns a local calendar time into seconds or days since 1970-01-01, counting 86400 seconds to a
 * day. LocalNow picks the clock and converts to local time; the other readings use only the fields
 * of the time passed in, so no UTC offset enters their arithmetic.
 */
#include "game/minigames/framework/StaticCurrentTimer.h"

#include <chrono>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace framework {
namespace {

constexpr std::int64_t DAY = 86400;

// Days from 1970-01-01 to the civil date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last: January and February count to the
    // year before.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates towards zero; taking off 399 first rounds negative years down
    // instead.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 584388 +
    // 135080 - 719468 = 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t CurrentSecondOf(const std::tm& t) {
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

std::int64_t LocalSeconds(const std::tm& t) {
    return DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                         static_cast<unsigned>(t.tm_mday)) *
               DAY +
           CurrentSecondOf(t);
}

}  // namespace

std::tm StaticCurrentTimer::LocalNow() {
    std::time_t seconds = 0;
    if (const engine::Engine* engine = engine::Engine::Current()) {
        seconds = static_cast<std::time_t>(engine->clock().UtcMilliseconds() / 1000);
    } else {
        seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::int64_t StaticCurrentTimer::CurrentTimeInSecond(const std::tm& now) {
    return LocalSeconds(now);
}

std::int64_t StaticCurrentTimer::CurrentNextTimeInSecond(const std::tm& now, double minute) {
    // Fractions of a minute count, so 0.5 adds 30 seconds; what is left below a second is dropped.
    return static_cast<std::int64_t>(static_cast<double>(LocalSeconds(now)) + minute * 60.0);
}

std::int64_t StaticCurrentTimer::CurrentTimeDayInSecond(const std::tm& now) {
    return CurrenTimeInDay(now) * DAY + DAY - 1;
}

std::int64_t StaticCurrentTimer::CurrenTimeInDay(const std::tm& now) {
    const std::int64_t seconds = LocalSeconds(now);
    // Rounds down before 1970 too: -1 second gives day -1, where plain division would give 0.
    return seconds >= 0 ? seconds / DAY : -((-seconds + DAY - 1) / DAY);
}

std::int64_t StaticCurrentTimer::CurrenTimeAddDay(const std::tm& now, int day) {
    // 00:00:01 of a day is still that day: the whole days are the day's number.
    return CurrenTimeInDay(now) + day;
}

int StaticCurrentTimer::CurrentSecondInDay(const std::tm& now) {
    return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
}

}  // namespace framework
