#pragma once
// Runs routines: starts them, resumes them on the frames their waits allow, and stops them
// with their owners. The Engine owns one scheduler and drives it from the frame loop: once
// after Update ("routines") and once after rendering ("end of frame").

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // `owner` is an opaque key used to stop every routine of one owner together.
    RoutineHandle Start(const void* owner, Routine routine);
    void Stop(RoutineHandle& handle);
    void StopAllOf(const void* owner);
    void StopAll();

    // Resumes every routine whose wait is over (end-of-frame waits excluded).
    void ResumeDue();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t RunningCount() const;

    // The scheduler whose routines are running on this thread, for the awaitables.
    static RoutineScheduler* Current();
    const Time& time() const { return time_; }

private:
    struct Entry {
        const void* owner;
        Routine::Handle top;
        std::shared_ptr<bool> running;
    };

    bool IsDue(const WaitState& wait, bool endOfFramePass) const;
    // Resumes `top` if its innermost wait is due; returns false once the routine is over.
    bool Step(Routine::Handle top, const bool* running, bool endOfFramePass);
    void Finish(Routine::Handle top, bool* running);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    int resumeDepth_ = 0;
};

}  // namespace engine
