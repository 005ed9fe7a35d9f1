#pragma once
// One background thread that runs jobs in the order they were queued, and hands each job's
// result back to the main thread through the engine's Dispatcher. Used for blocking work the
// frame must not wait for: web requests, the embedded backend service.
//
// Lifetime: the worker owns its thread. Destroying it stops taking jobs, lets the running job
// finish, and drops every result not yet delivered: no callback runs after the worker is gone.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class Dispatcher;

class WorkerThread {
public:
    // Whether WaitUntilAllIdle waits for this worker. A background worker is one whose results
    // change only when something is ready, never what the game does or shows (pictures read
    // ahead that would otherwise be read on first use): it runs beside the driver's frames.
    enum class Pacing { Waited, Background };
    explicit WorkerThread(Dispatcher& dispatcher, Pacing pacing = Pacing::Waited);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `job` on the worker; then `deliver` runs on the main thread, at the start of a
    // later frame, with what the job returned.
    template <typename Result>
    void Run(std::function<Result()> job, std::function<void(Result)> deliver) {
        Enqueue([this, job = std::move(job), deliver = std::move(deliver)]() mutable {
            auto result = std::make_shared<Result>(job());
            PostToMain([deliver = std::move(deliver), result]() { deliver(std::move(*result)); });
        });
    }

    // Jobs queued or running.
    std::size_t Pending() const;

    // Blocks until no worker anywhere (but background ones) has a job queued or running, so every
    // result so far is waiting in its dispatcher; gives up after `limitSeconds` and returns false.
    // The driver calls it before each frame: on its simulated clock, background work then takes no
    // simulated time and answers arrive on the next frame, the same way on every run.
    static bool WaitUntilAllIdle(double limitSeconds = 30.0);

private:
    void Enqueue(std::function<void()> task);
    void PostToMain(std::function<void()> work);
    void Loop();

    Dispatcher& dispatcher_;
    std::shared_ptr<bool> alive_;  // read only on the main thread
    bool waited_ = true;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
