/*
 * Keeps a list of suspended routines and resumes those whose wait is over, in one pass for
 * ordinary waits and another for the end of the frame. Start runs a routine to its first wait and
 * lists it only if it is still unfinished. Stopping just lowers a shared flag, which the handles
 * read too; Compact later destroys the frames. That happens when resumeDepth_ is back at zero,
 * because a routine may stop itself or others while its own frame is still executing.
 */
#include "engine/routine/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

thread_local RoutineScheduler* currentScheduler = nullptr;

// Small tolerance so that sums of frame steps (1/60 + 1/60 + ...) meet their deadlines.
constexpr double kDeadlineSlack = 1e-9;

// Makes a scheduler current for the length of a block and then puts back the one before it, also
// on an exception. Restoring rather than clearing matters when a running routine starts another:
// the outer one still needs its clock for later waits.
class CurrentScope {
public:
    explicit CurrentScope(RoutineScheduler* scheduler) : previous_(currentScheduler) {
        currentScheduler = scheduler;
    }
    ~CurrentScope() { currentScheduler = previous_; }

private:
    RoutineScheduler* previous_;
};

void LogFailure(Routine::Handle top) {
    if (!top.promise().failure) {
        return;
    }
    try {
        // Rethrowing is how the stored exception's type and message are reached.
        std::rethrow_exception(top.promise().failure);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineScheduler* RoutineScheduler::Current() {
    return currentScheduler;
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
    Routine::Handle top = routine.Release();
    auto running = std::make_shared<bool>(false);
    // An empty routine gives a handle that already reads as finished.
    if (!top) {
        return RoutineHandle(running);
    }
    {
        CurrentScope scope(this);
        // While the depth is above zero, a stop called from inside the routine marks entries but
        // destroys no frame.
        ++resumeDepth_;
        top.resume();
        --resumeDepth_;
    }
    if (top.done()) {
        LogFailure(top);
        top.destroy();
        return RoutineHandle(running);
    }
    *running = true;
    entries_.push_back(Entry{owner, top, running});
    return RoutineHandle(running);
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    if (!handle.running()) {
        return;
    }
    *handle.running_ = false;
    if (resumeDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAllOf(const void* owner) {
    for (auto& entry : entries_) {
        if (entry.owner == owner) {
            *entry.running = false;
        }
    }
    if (resumeDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAll() {
    for (auto& entry : entries_) {
        *entry.running = false;
    }
    if (resumeDepth_ == 0) {
        Compact();
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t count = 0;
    for (const auto& entry : entries_) {
        count += *entry.running ? 1 : 0;
    }
    return count;
}

bool RoutineScheduler::IsDue(const WaitState& wait, bool endOfFramePass) const {
    if (wait.kind == WaitKind::EndOfFrame) {
        return endOfFramePass;
    }
    if (endOfFramePass) {
        return false;
    }
    // Frame numbers are compared before any deadline, so a wait of zero seconds begun in frame 10
    // ends in frame 11 at the earliest. The predicate of an Until wait is likewise not called in
    // the frame that began it.
    const bool laterFrame = time_.frameCount() > wait.frame;
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::ScaledSeconds:
            return laterFrame && time_.time() + kDeadlineSlack >= wait.deadline;
        case WaitKind::RealSeconds:
            return laterFrame && time_.realtimeSinceStartup() + kDeadlineSlack >= wait.deadline;
        case WaitKind::Until:
            return laterFrame && wait.predicate();
        case WaitKind::Child:
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

bool RoutineScheduler::Step(Routine::Handle top, const bool* running, bool endOfFramePass) {
    // Most routines await no child: check their own wait without walking a chain.
    if (top.promise().wait.kind != WaitKind::Child) {
        if (!IsDue(top.promise().wait, endOfFramePass)) {
            return true;
        }
        // Reset before resuming, since the routine writes its next wait into the same place while
        // it runs.
        top.promise().wait = WaitState{};
        top.resume();
        return !top.done();
    }
    // Walk to the innermost routine of the chain; only it has a wait of its own.
    std::vector<Routine::Handle> chain{top};
    while (chain.back().promise().wait.kind == WaitKind::Child && chain.back().promise().child) {
        chain.push_back(chain.back().promise().child);
    }
    Routine::Handle innermost = chain.back();
    if (!IsDue(innermost.promise().wait, endOfFramePass)) {
        return true;
    }
    innermost.promise().wait = WaitState{};
    innermost.resume();
    // A finished inner routine hands control back to the routine that awaited it.
    while (chain.back().done() && chain.size() > 1 && *running) {
        chain.pop_back();
        Routine::Handle parent = chain.back();
        // The link must go before the parent resumes: the parent's awaiter owns the child and
        // destroys it as the parent moves on.
        parent.promise().child = {};
        parent.promise().wait = WaitState{};
        parent.resume();
    }
    return !top.done();
}

void RoutineScheduler::Finish(Routine::Handle top, bool* running) {
    LogFailure(top);
    *running = false;
}

void RoutineScheduler::ResumeDue() {
    CurrentScope scope(this);
    ++resumeDepth_;
    // Routines started during this pass wait for the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!*entries_[i].running) {
            continue;
        }
        // The vector may grow (and move) while the routine runs; the flag it points at stays.
        const Routine::Handle top = entries_[i].top;
        // A raw pointer is enough, as the entry keeps the flag alive until Compact, which cannot
        // run during the pass.
        bool* running = entries_[i].running.get();
        if (!Step(top, running, false)) {
            Finish(top, running);
        }
    }
    --resumeDepth_;
    if (resumeDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    CurrentScope scope(this);
    ++resumeDepth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!*entries_[i].running) {
            continue;
        }
        // The vector may grow (and move) while the routine runs; the flag it points at stays.
        const Routine::Handle top = entries_[i].top;
        bool* running = entries_[i].running.get();
        if (!Step(top, running, true)) {
            Finish(top, running);
        }
    }
    --resumeDepth_;
    if (resumeDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    // Destroying a frame destroys the child routines it awaits as well.
    std::vector<Routine::Handle> dead;
    // Entries leave the list before their frames are destroyed. Destroying a frame runs the
    // destructors of its locals, and these may call back into the scheduler, which then finds a
    // consistent list.
    std::erase_if(entries_, [&dead](const Entry& entry) {
        if (!*entry.running || entry.top.done()) {
            dead.push_back(entry.top);
            return true;
        }
        return false;
    });
    for (Routine::Handle handle : dead) {
        handle.destroy();
    }
}

}  // namespace engine
