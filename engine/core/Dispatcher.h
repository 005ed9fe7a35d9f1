#pragma once
// The main-thread dispatcher: the one queue that carries results of work done elsewhere
// (worker threads, in-process services answering "later") onto the main thread. The frame
// loop drains it at the start of every frame, after input. Work posted while a drain runs
// waits for the next frame, so an answer never arrives inside the call that asked for it.
// Thread-safe: any thread may post.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
public:
    using Work = std::function<void()>;

    void Post(Work work);
    // Runs everything posted before this call began, in posting order. Returns how many ran.
    // An exception thrown by one item is logged and does not stop the others.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Work> queue_;
};

}  // namespace engine
