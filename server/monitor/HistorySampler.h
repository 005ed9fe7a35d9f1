#pragma once
// The thread that keeps the dashboard's hour: every interval of the history it refreshes the
// registry's collected gauges and takes a sample, the first one at once. Stops (and joins)
// when destroyed.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/monitor/Metrics.h"
#include "server/monitor/MetricsHistory.h"
#include "server/monitor/ServerLog.h"

namespace server::monitor {

class HistorySampler {
public:
    // `log` (may be null) receives collector failures.
    HistorySampler(MetricsRegistry& registry, MetricsHistory& history, const ServerLog* log);
    ~HistorySampler();
    HistorySampler(const HistorySampler&) = delete;
    HistorySampler& operator=(const HistorySampler&) = delete;

private:
    void Run();

    MetricsRegistry& registry_;
    MetricsHistory& history_;
    const ServerLog* log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server::monitor
