/*
 * Queues callables under one mutex and runs them later, in order, on whichever thread calls Drain.
 */
#include "engine/core/Dispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void Dispatcher::Post(Work work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

std::size_t Dispatcher::Drain() {
    std::vector<Work> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out keeps the lock off while items run, so an item can itself call
        // Post without deadlocking.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Dispatched work failed: ") + e.what());
        }
    }
    return batch.size();
}

std::size_t Dispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
