#pragma once
// Routines: C++20 coroutines that the frame loop resumes. A routine is a member function (or
// any function) returning `Routine` that waits with co_await:
//
//     Routine Blink() {
//         co_await WaitSeconds(0.35);      // scaled time
//         co_await WaitRealtime(1.0);      // real time, ignores the time scale
//         co_await NextFrame();
//         co_await EndOfFrame();           // after the frame has rendered
//         co_await WaitUntil([&] { return ready; });
//         co_await OtherRoutine();         // nested: resumes when the inner one ends
//     }
//
// Started with Component::StartRoutine, a routine runs at once up to its first wait, then on
// the frames the waits allow. A routine belongs to its component: it stops (its frame is
// destroyed, locals and all) when the component is disabled or destroyed, or by its handle.
// Every wait lasts at least until the next frame; a timed wait resumes on the first frame at
// or after its deadline.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;  // frame in which the wait began
    double deadline = 0.0;   // scaled or real seconds, by kind
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // innermost chain, when waiting on a child
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Awaiting a routine runs it at once up to its first wait; the outer routine resumes once it
// has finished. An exception that ends the inner routine ends the outer one too.
struct RoutineChildAwaiter {
    Routine child;
    bool await_ready();
    void await_suspend(Routine::Handle parent);
    void await_resume();
};
inline RoutineChildAwaiter operator co_await(Routine&& routine) {
    return RoutineChildAwaiter{std::move(routine)};
}

// Awaitables. Each records its wait in the awaiting routine's promise.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitSeconds(double seconds);
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter EndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> predicate);

// Names one started routine; reads as finished once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<bool> running) : running_(std::move(running)) {}
    bool running() const { return running_ && *running_; }

private:
    friend class RoutineScheduler;
    std::shared_ptr<bool> running_;
};

}  // namespace engine
