#pragma once
// A fixed set of threads running submitted jobs in order of arrival, with an optional bound on
// the jobs waiting: past it `TrySubmit` refuses at once, so a caller can answer "try later"
// instead of queueing without end. The HTTP front runs the service's calls on one lane and the
// password-hashing calls on another, so that neither waits for the other.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server::http {

class WorkLane {
public:
    // `queueLimit` 0: no bound on waiting jobs. `niceness` above 0 lowers the threads'
    // scheduling priority by that much (Linux nice), so that under a full CPU the other lanes
    // run first. The threads carry `name` (at most 15 characters) in `top` and `perf`.
    WorkLane(std::size_t threads, std::size_t queueLimit, int niceness = 0,
             const char* name = "quorvale-lane");
    ~WorkLane();
    WorkLane(const WorkLane&) = delete;
    WorkLane& operator=(const WorkLane&) = delete;

    // False when the queue is full or the lane has stopped; the job is then not run.
    bool TrySubmit(std::function<void()> job);
    // Drops the jobs still waiting, lets the running ones finish and joins the threads.
    void Stop();

private:
    void Work();

    std::size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server::http
