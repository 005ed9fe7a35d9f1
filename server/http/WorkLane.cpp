/*
 * Runs submitted jobs on threads that share one queue, guarded by `mutex_` and signalled through
 * `wake_`. `TrySubmit` appends at the back and wakes one thread; `Work` takes from the front.
 * `Stop` sets `stopping_` under the same mutex, and from then on no job is accepted or taken.
 */
#include "server/http/WorkLane.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace server::http {

WorkLane::WorkLane(std::size_t threads, std::size_t queueLimit, int niceness, const char* name)
    : queueLimit_(queueLimit) {
    // The threads start inside the constructor; `threads_` is declared last, so the mutex, queue
    // and flag they use already exist.
    threads_.reserve(threads == 0 ? 1 : threads);
    for (std::size_t i = 0; i < (threads == 0 ? 1 : threads); ++i) {
        threads_.emplace_back([this, niceness, name] {
            pthread_setname_np(pthread_self(), name);
            if (niceness > 0) {
                // On Linux a thread's nice value is its own; a failure leaves it as it was.
                const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
                ::setpriority(PRIO_PROCESS, tid, ::getpriority(PRIO_PROCESS, tid) + niceness);
            }
            Work();
        });
    }
}

WorkLane::~WorkLane() {
    Stop();
}

bool WorkLane::TrySubmit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Running jobs have left the queue and don't count: with a limit of 64, the 65th waiting
        // job is refused.
        if (stopping_ || (queueLimit_ > 0 && queue_.size() >= queueLimit_)) {
            return false;
        }
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkLane::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Emptied by swap, so the jobs' destructors don't run under the lock.
        dropped.swap(queue_);
    }
    wake_.notify_all();
    for (auto& t : threads_) {
        if (t.joinable()) {
            t.join();
        }
    }
    // The dropped jobs (and what they hold) go here, after the threads have ended.
    dropped.clear();
}

void WorkLane::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (stopping_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, so other threads can submit and take jobs meanwhile.
        job();
    }
}

}  // namespace server::http
