#include "engine/net/WorkerThread.h"

#include <exception>
#include <string>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace engine {

WorkerThread::WorkerThread(Dispatcher& dispatcher)
    : dispatcher_(dispatcher), alive_(std::make_shared<bool>(true)), thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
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
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("Background job failed: ") + e.what());
        }
        std::lock_guard lock(mutex_);
        --running_;
    }
}

}  // namespace engine
