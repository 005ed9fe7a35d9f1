/*
 * Runs one thread that collects, samples and then sleeps until the next due time or the
 * destructor's signal. The mutex guards only `stopping_` and is released while sampling.
 */
#include "server/monitor/HistorySampler.h"

#include <chrono>

namespace server::monitor {

HistorySampler::HistorySampler(MetricsRegistry& registry, MetricsHistory& history,
                               const ServerLog* log)
    : registry_(registry), history_(history), log_(log), thread_([this] { Run(); }) {}

HistorySampler::~HistorySampler() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HistorySampler::Run() {
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(history_.IntervalSeconds()));
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        for (const auto& failure : registry_.Collect()) {
            if (log_ != nullptr) {
                log_->Write(LogLevel::Warning, "metrics collector failed", {{"detail", failure}});
            }
        }
        history_.Sample(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
        lock.lock();
        // Counts from the previous due time, so the time spent sampling does not add up to a
        // drift.
        next += interval;
        wake_.wait_until(lock, next, [this] { return stopping_; });
    }
}

}  // namespace server::monitor
