// The framework's small facilities on the manual clock: delayed and chained calls on the
// process-wide runner, the double-tap guard, the clock readings, the easing curves, the coloured
// log lines and the spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/minigames/framework/AntiSpamClick.h"
#include "game/minigames/framework/CoroutineHandler.h"
#include "game/minigames/framework/EaseFunctions.h"
#include "game/minigames/framework/LogSystem.h"
#include "game/minigames/framework/OptimizeComponent.h"
#include "game/minigames/framework/RotateAround.h"
#include "game/minigames/framework/StaticCurrentTimer.h"
#include "game/minigames/framework/WaitForSecondCache.h"

namespace framework {
namespace {

// Steps an engine with a clock that moves only when told, so delayed calls land on predictable
// frames. Mark wraps a name in a callback that adds the name and the engine time to runs. A test
// schedules such callbacks through CoroutineUtils or CoroutineHandler, lets time pass with RunFor,
// then reads runs for the order and the moments. The button and spinner tests use the same engine
// but look at component state instead. The tests of clock readings, easing curves and log lines
// need no engine and stand outside the fixture.
class DelayedCallsTest : public ::testing::Test {
protected:
    // This scene holds the button and the spinner of later tests. The delayed calls do not depend
    // on it, since their runner sits in the engine's persistent scene.
    DelayedCallsTest() { scene = &engine.CreateScene("Plain"); }
    // Runs frames of 1/100 s until `seconds` have passed, noting when each call ran.
    void RunFor(double seconds) { engine.Advance(clock, seconds, 0.01); }
    // The time is read when the callback runs, not when Mark is called. The lambda owns its copy
    // of the name but reaches runs and engine through the fixture.
    CoroutineUtils::Action Mark(std::string name) {
        return [this, name] { runs.push_back({name, engine.time().time()}); };
    }

    struct Run {
        std::string name;
        double at;
    };
    std::vector<Run> runs;
    // The clock must be declared before the engine, which is built from it. Members are destroyed
    // in reverse, so the engine also goes before the clock and runs.
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Scene* scene = nullptr;
};

TEST_F(DelayedCallsTest, ManyCallsRunOneByOneTheirIntervalApart) {
    // The first argument is the wait before the first call and the second the gap between calls: a
    // at 1.0, b at 1.0 + 0.5, c at 1.5 + 0.5.
    CoroutineUtils::PlayManyCoroutine(1, 0.5, {Mark("a"), Mark("b"), Mark("c")});
    RunFor(3);
    ASSERT_EQ(runs.size(), 3u);
    const double expected[] = {1.0, 1.5, 2.0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].name, std::string(1, static_cast<char>('a' + i)));
        // A call runs on the first frame at or after its due time, so it may be one 0.01 s frame
        // late; the extra 0.001 covers rounding.
        EXPECT_NEAR(runs[i].at, expected[i], 0.011) << runs[i].name;
    }
}

TEST_F(DelayedCallsTest, RequiredCallWaitsForItsConditionAndAStoppedOneNeverRuns) {
    bool ready = false;
    // The condition reads ready by reference, so the later assignment in this test is what
    // releases the call.
    CoroutineUtils::PlayCoroutineRequire(Mark("required"), 0.2, [&] { return ready; });
    engine::RoutineHandle stopped = CoroutineUtils::PlayCoroutine(Mark("stopped"), 0.3);
    CoroutineUtils::PlayCoroutine(Mark("plain"), 0.3);
    // Stopped before a frame has run. The plain call has the same 0.3 s delay, so its arrival
    // shows that the stopped one had its chance too.
    CoroutineHandler::StopStaticCoroutine(stopped);
    RunFor(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "plain");
    ready = true;
    RunFor(0.05);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].name, "required");
    // The 0.2 s delay ran out long before ready turned true. Running near 1.0 shows that the delay
    // is not counted again from that moment, which would give 1.2.
    EXPECT_NEAR(runs[1].at, 1.0, 0.02);
}

TEST_F(DelayedCallsTest, RunnerLivesInThePersistentSceneAndComesBackAfterBeingSwitchedOff) {
    // Nothing has been scheduled yet in this test, so asking for the instance is enough to get a
    // runner.
    CoroutineHandler* first = CoroutineHandler::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "CoroutineHandler");
    EXPECT_EQ(&first->gameObject().scene(), &engine.persistentScene());
    CoroutineUtils::PlayCoroutine(Mark("lost"), 0.1);
    first->gameObject().SetActive(false);  // stops its calls and goes
    RunFor(0.2);
    EXPECT_TRUE(runs.empty());
    // No step here sets up a new runner: scheduling a call must provide one by itself. The pointer
    // in first is not used after the switch-off.
    CoroutineUtils::PlayCoroutine(Mark("new runner"), 0.1);
    RunFor(0.2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "new runner");
}

TEST_F(DelayedCallsTest, CachedWaitIsSharedPerDurationAndWaitsItsTime) {
    // Addresses are compared, not durations: equal durations must give the very same wait object.
    EXPECT_EQ(&WaitForSecondCache::GetWFSCache(0.25), &WaitForSecondCache::GetWFSCache(0.25));
    EXPECT_NE(&WaitForSecondCache::GetWFSCache(0.25), &WaitForSecondCache::GetWFSCache(0.5));
    // The callbacks come in as parameters because a coroutine keeps its parameters in its own
    // frame. Captures would stay in the lambda object, which the coroutine does not keep alive.
    auto routine = [](CoroutineUtils::Action cached,
                      CoroutineUtils::Action half) -> engine::Routine {
        co_await WaitForSecondCache::GetWFSCache(0.25);
        cached();
        co_await WaitForSecondCache::WAIT_TIME_HAFT;
        half();
    };
    CoroutineHandler::StartStaticCoroutine(routine(Mark("cached"), Mark("half")));
    RunFor(1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].at, 0.25, 0.011);
    // The two waits add up, 0.25 + 0.5, and each may end a frame late, hence twice the tolerance
    // of the first check.
    EXPECT_NEAR(runs[1].at, 0.75, 0.021);
}

TEST_F(DelayedCallsTest, GuardedButtonTakesNoSecondClickWithinHalfASecond) {
    engine::GameObject& object = scene->CreateObject("Button");
    auto& button = object.AddComponent<engine::ui::Button>();
    object.AddComponent<AntiSpamClick>();
    int clicks = 0;
    // The raise below skips any check a real press might make, so the subscriber checks for
    // itself. It counts the first click, so it sees the button before the guard turns it off.
    button.onClick.Subscribe([&] {
        if (button.interactable()) {
            ++clicks;
        }
    });
    engine.StepFrames(clock, 1);
    button.onClick.Raise();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.interactable());
    // The two runs bracket the half second: still off at 0.45 s, on again by 0.55 s.
    RunFor(0.45);
    EXPECT_FALSE(button.interactable());
    RunFor(0.1);
    EXPECT_TRUE(button.interactable());
}

TEST_F(DelayedCallsTest, SpinnerTurnsBackwardsByItsSpeedEveryFrame) {
    auto& spinner = scene->CreateObject("Spinner").AddComponent<RotateAround>();
    spinner.rotateSpeed = 3;
    engine.StepFrames(clock, 10);
    const float z = spinner.transform().localEulerAngles().z;
    // Ten frames of 3 degrees backwards make -30. Adding 360 and taking the remainder gives 330
    // whether the angle is reported as -30 or as 330.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 330.0f, 0.01f);
}

TEST(StaticCurrentTimerTest, ReadingsCountFromTheLocalEpoch) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 1;
    t.tm_min = 2;
    t.tm_sec = 3;
    // 2026-01-02 is day 20455 after 1970-01-01.
    const std::int64_t day = 20455;
    // 1 * 3600 + 2 * 60 + 3 = 3723.
    EXPECT_EQ(StaticCurrentTimer::CurrentSecondInDay(t), 3723);
    EXPECT_EQ(StaticCurrentTimer::CurrenTimeInDay(t), day);
    EXPECT_EQ(StaticCurrentTimer::CurrentTimeInSecond(t), day * 86400 + 3723);
    // The added time is in minutes: 2.5 * 60 = 150 seconds.
    EXPECT_EQ(StaticCurrentTimer::CurrentNextTimeInSecond(t, 2.5), day * 86400 + 3723 + 150);
    // The last second of the day, 86400 - 1, whatever the hour in t.
    EXPECT_EQ(StaticCurrentTimer::CurrentTimeDayInSecond(t), day * 86400 + 86399);
    EXPECT_EQ(StaticCurrentTimer::CurrenTimeAddDay(t, 3), day + 3);
}

TEST(EaseFunctionsTest, CurvesStartAtZeroEndAtOneAndRiseFast) {
    struct Case {
        float x, cubic, circ;
    };
    // At 0.5 the cubic gives 1 - 0.5^3 = 0.875 and the circular curve sqrt(1 - 0.5^2) = 0.8660254.
    // At 0.25 the cubic is already past half.
    for (const Case& c : {Case{0, 0, 0}, Case{0.5f, 0.875f, 0.8660254f}, Case{1, 1, 1},
                          Case{0.25f, 0.578125f, 0.6614378f}}) {
        EXPECT_NEAR(EaseFunctions::easeOutCubic(c.x), c.cubic, 1e-6f) << c.x;
        EXPECT_NEAR(EaseFunctions::easeOutCirc(c.x), c.circ, 1e-6f) << c.x;
    }
}

TEST(LogSystemTest, LinesCarryTheirColourAndLevel) {
    // Keeps the deliberate error and warning off the test output; the capture still records the
    // lines for the checks below.
    engine::Log::SetStderrEnabled(false);
    engine::ScopedLogCapture log;
    LogSystem::LogError("broken");
    LogSystem::LogSuccess("saved");
    LogSystem::LogWarning("careful");
    LogSystem::LogList(std::vector<int>{1, 2, 3});
    const int arr[] = {4, 5};
    LogSystem::LogArray(arr);
    engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Sink().Contains("<color=red>broken</color>", engine::LogLevel::Error));
    EXPECT_TRUE(log.Sink().Contains("<color=green>saved</color>", engine::LogLevel::Info));
    EXPECT_TRUE(log.Sink().Contains("<color=yellow>careful</color>", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Sink().Contains("[ 1, 2, 3 ]"));
    EXPECT_TRUE(log.Sink().Contains("[ 4, 5 ]"));
    // The pieces are joined with nothing between them; the dash is a piece itself.
    EXPECT_EQ(OptimizeComponent::GetStringOptimize({"a", "-", "b"}), "a-b");
    EXPECT_EQ(OptimizeComponent::GetStringOptimize({"c"}), "c");
}

}  // namespace
}  // namespace framework
