/*
 * Turns each co_await into a wait record that the scheduler can test. The factories store a kind
 * and a relative time, await_suspend stamps the frame and makes the time absolute, and the record
 * lands in the suspended routine's promise. Awaiting a routine links parent to child instead.
 * Timed by the current scheduler's clock, these waits need one to be active.
 */
#include "engine/routine/Routine.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

const Time& CurrentTime() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (scheduler == nullptr) {
        throw std::logic_error("a routine waited outside the routine scheduler");
    }
    return scheduler->time();
}

WaitAwaiter Make(WaitKind kind, double seconds = 0.0, std::function<bool()> predicate = {}) {
    WaitAwaiter awaiter;
    awaiter.state.kind = kind;
    awaiter.state.deadline = seconds;
    awaiter.state.predicate = std::move(predicate);
    return awaiter;
}

}  // namespace

void WaitAwaiter::await_suspend(Routine::Handle handle) {
    const Time& time = CurrentTime();
    WaitState wait = std::move(state);
    wait.frame = time.frameCount();
    if (wait.kind == WaitKind::ScaledSeconds) {
        // The deadline is counted from the moment of suspension: 0.35 seconds awaited at time 2.0
        // gives 2.35.
        wait.deadline += time.time();
    } else if (wait.kind == WaitKind::RealSeconds) {
        wait.deadline += time.realtimeSinceStartup();
    }
    handle.promise().wait = std::move(wait);
}

WaitAwaiter NextFrame() {
    return Make(WaitKind::NextFrame);
}
WaitAwaiter WaitSeconds(double seconds) {
    return Make(WaitKind::ScaledSeconds, seconds);
}
WaitAwaiter WaitRealtime(double seconds) {
    return Make(WaitKind::RealSeconds, seconds);
}
WaitAwaiter EndOfFrame() {
    return Make(WaitKind::EndOfFrame);
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    if (!predicate) {
        throw std::invalid_argument("WaitUntil needs a predicate");
    }
    return Make(WaitKind::Until, 0.0, std::move(predicate));
}

bool RoutineChildAwaiter::await_ready() {
    if (!child.valid()) {
        return true;
    }
    child.handle().resume();
    // A child that ends without waiting lets the parent go on without suspending.
    return child.done();
}

void RoutineChildAwaiter::await_suspend(Routine::Handle parent) {
    parent.promise().wait = WaitState{WaitKind::Child, 0, 0.0, {}};
    // A borrowed link for the scheduler's walk; the awaiter still owns the child.
    parent.promise().child = child.handle();
}

void RoutineChildAwaiter::await_resume() {
    if (child.valid() && child.handle().promise().failure) {
        std::rethrow_exception(child.handle().promise().failure);
    }
}

}  // namespace engine
