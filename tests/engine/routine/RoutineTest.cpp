// Routine timing on the manual clock, nesting, and routines stopping with their owners.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kStep = 1.0 / 60.0;

class Host : public Component {};

// Sets a flag when the routine's frame is destroyed, finished or not.
struct FrameGuard {
    // Points at a flag in the test body, which outlives the frame that holds the guard.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before the engine, which is built from it, and the host comes last because its
    // initializer uses the engine. Members are constructed in this order, so moving one breaks the
    // fixture.
    ManualClock clock;
    Engine engine{clock};
    Host& host = engine.CreateScene("S").CreateObject("host").AddComponent<Host>();

    void Frame(double step = kStep) { engine.StepFrames(clock, 1, step); }
};

TEST_F(RoutineTest, ScaledWaitResumesOnTheFirstFrameAtOrAfterItsDeadline) {
    double resumedAt = -1;
    std::int64_t resumedFrame = -1;
    // The captures live in the lambda object, not in the coroutine's frame. The lambda therefore
    // has to be a named local that outlives the routine; calling a temporary one would leave the
    // references dangling after the first wait.
    auto routine = [&]() -> Routine {
        co_await WaitSeconds(0.35);
        resumedAt = engine.time().time();
        resumedFrame = engine.time().frameCount();
    };
    host.StartRoutine(routine());
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(resumedAt, -1) << "20 frames of 1/60 s are 0.333 s";
    // Frame 21 brings the time to 21/60 = 0.35 s, the deadline itself, so a wait must also end
    // when the time equals it.
    Frame();
    EXPECT_NEAR(resumedAt, 0.35, 1e-9);
    EXPECT_EQ(resumedFrame, 21);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealtimeWaitsDoNot) {
    bool scaledDone = false;
    bool realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitSeconds(0.5);
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitRealtime(0.5);
        realDone = true;
    };
    host.StartRoutine(scaled());
    host.StartRoutine(real());
    // Both waits have already begun when scaled time stops. The 60 frames then give one real
    // second, twice what the realtime wait needs, while the scaled one gains nothing.
    engine.time().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    engine.time().SetTimeScale(1);
    engine.Advance(clock, 0.5);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, EveryWaitKindResumesWhenItShould) {
    std::vector<std::string> trace;
    bool gate = false;
    // The render entry marks where drawing falls within a frame, which lets the trace show on
    // which side of it each wait resumes.
    engine.AddSystem(Engine::Stage::Render, [&](Engine&) { trace.push_back("render"); });
    auto routine = [&]() -> Routine {
        trace.push_back("start");
        co_await NextFrame();
        trace.push_back("next");
        co_await EndOfFrame();
        trace.push_back("end-of-frame");
        co_await WaitUntil([&] { return gate; });
        trace.push_back("until");
    };
    host.StartRoutine(routine());
    EXPECT_EQ(trace, (std::vector<std::string>{"start"})) << "runs at once to its first wait";
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "next", "render", "end-of-frame"}));
    Frame();
    // The gate was still false during the frame before, so that frame had to leave the routine
    // waiting.
    gate = true;
    Frame();
    // Rendering adds the last entry of the frame, so a routine resumed before it is second to
    // last.
    EXPECT_EQ(trace[trace.size() - 2], "until") << "resumed in the routine pass, before rendering";
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCaller) {
    std::vector<std::string> trace;
    // The name is taken by value, so the coroutine's frame keeps its own copy for use after the
    // wait.
    auto inner = [&](std::string name) -> Routine {
        trace.push_back(name + ":in");
        co_await WaitSeconds(0.1);
        trace.push_back(name + ":out");
    };
    auto outer = [&]() -> Routine {
        co_await inner("a");
        trace.push_back("between");
        co_await inner("b");
        trace.push_back("done");
    };
    RoutineHandle handle = host.StartRoutine(outer());
    EXPECT_TRUE(handle.running());
    engine.Advance(clock, 0.1);
    // One advance ends the first inner routine, resumes the outer one and runs the second inner
    // routine up to its wait, which then needs its own 0.1 s.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:in", "a:out", "between", "b:in"}));
    engine.Advance(clock, 0.1);
    EXPECT_EQ(trace.back(), "done");
    EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerAndByHandle) {
    bool disabledFrame = false;
    bool destroyedFrame = false;
    bool handleFrame = false;
    bool ranOn = false;
    auto waiter = [&](bool* flag) -> Routine {
        // A local of the coroutine, so destroying the suspended frame runs its destructor even
        // though the body never reaches its end.
        FrameGuard guard{flag};
        co_await WaitSeconds(10);
        ranOn = true;
    };
    host.StartRoutine(waiter(&disabledFrame));
    host.SetEnabled(false);
    EXPECT_TRUE(disabledFrame) << "disabling the owner destroys the routine's frame";
    host.SetEnabled(true);

    RoutineHandle handle = host.StartRoutine(waiter(&handleFrame));
    host.StopRoutine(handle);
    EXPECT_TRUE(handleFrame);
    EXPECT_FALSE(handle.running());

    host.StartRoutine(waiter(&destroyedFrame));
    EXPECT_EQ(engine.routines().RunningCount(), 1u);
    host.gameObject().Destroy();
    // The flag is read only after a frame, so the test does not require Destroy to take effect at
    // once.
    Frame();
    EXPECT_TRUE(destroyedFrame);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    // 11 s is past the 10 s wait, so a routine that had survived would have set ranOn by now.
    engine.Advance(clock, 11);
    EXPECT_FALSE(ranOn);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    ScopedLogCapture capture;
    bool outerResumed = false;
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad tile");
    };
    auto outer = [&]() -> Routine {
        co_await failing();
        outerResumed = true;
    };
    RoutineHandle handle = host.StartRoutine(outer());
    // The throw comes after the inner wait, in a resumed frame and not inside StartRoutine. The
    // second frame shows that the caller is not resumed later either.
    Frame();
    Frame();
    EXPECT_FALSE(outerResumed);
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(capture.Sink().Contains("bad tile", LogLevel::Error));
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentRunsNothing) {
    ScopedLogCapture capture;
    host.gameObject().SetActive(false);
    bool ran = false;
    auto routine = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling the lambda only creates the routine; its body has not run when StartRoutine receives
    // it, which is how a refused start can leave ran false.
    RoutineHandle handle = host.StartRoutine(routine());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(capture.Sink().Contains("inactive", LogLevel::Warning));
}

}  // namespace
}  // namespace engine
