/*
 * Runs queued jobs one at a time on the worker's own thread and sends their results to the main
 * thread through the dispatcher. Enqueue fills a queue that Loop empties, both under the worker's
 * mutex. Waited workers also add their jobs to one process-wide count, which WaitUntilAllIdle
 * watches for zero. Destruction clears the flag that posted results check, then joins the thread.
 */
#include "engine/net/WorkerThread.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Jobs queued or running on every worker of the process, for WaitUntilAllIdle.
struct AllWorkers {
    std::mutex mutex;
    std::condition_variable idle;
    std::size_t busy = 0;
};

AllWorkers& Workers() {
    static AllWorkers workers;
    return workers;
}

void CountBusy(std::size_t jobs, bool add) {
    AllWorkers& all = Workers();
    {
        std::lock_guard lock(all.mutex);
        all.busy = add ? all.busy + jobs : all.busy - jobs;
    }
    all.idle.notify_all();
}

}  // namespace

bool WorkerThread::WaitUntilAllIdle(double limitSeconds) {
    AllWorkers& all = Workers();
    std::unique_lock lock(all.mutex);
    // The wait releases the lock while it sleeps, so workers can still change the count. It
    // returns the predicate's last value, so false after a time-out.
    return all.idle.wait_for(lock, std::chrono::duration<double>(limitSeconds),
                             [&all] { return all.busy == 0; });
}

WorkerThread::WorkerThread(Dispatcher& dispatcher, Pacing pacing)
    : dispatcher_(dispatcher),
      alive_(std::make_shared<bool>(true)),
      waited_(pacing == Pacing::Waited),
      thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
    *alive_ = false;
    std::size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped = tasks_.size();
        tasks_.clear();
    }
    // Loop will not take the cleared jobs, so their share of the count is given back here. A
    // running job subtracts itself: with three queued and one running, 3 go here and 1 in Loop.
    if (waited_) {
        CountBusy(dropped, false);
    }
    wake_.notify_all();
    thread_.join();
}

std::size_t WorkerThread::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size() + running_;
}

void WorkerThread::Enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        tasks_.push_back(std::move(task));
        // Counted before the mutex is released; otherwise the thread could finish the job and
        // subtract it first, taking the unsigned count below zero.
        if (waited_) {
            CountBusy(1, true);
        }
    }
    wake_.notify_one();
}

void WorkerThread::PostToMain(std::function<void()> work) {
    // The flag is checked on the main thread, where the worker is also destroyed, so a
    // result never reaches a caller that has gone.
    dispatcher_.Post([alive = alive_, work = std::move(work)]() {
        if (*alive) {
            work();
        }
    });
}

void WorkerThread::Loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
            ++running_;
        }
        try {
            // Runs without the mutex, so Enqueue and Pending need not wait for a long job. A job
            // that throws never reaches PostToMain, so nothing is delivered for it.
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("Background job failed: ") + e.what());
        }
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        // The job's result is in the dispatcher by now.
        if (waited_) {
            CountBusy(1, false);
        }
    }
}

}  // namespace engine
