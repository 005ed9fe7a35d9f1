#pragma once
// The last hour of the registry, for the operator's dashboard: a sample of every series every
// interval (10 s by default, 360 kept), answered as JSON. Counters and gauges keep their
// value (the page turns counters into rates); a histogram keeps its count and sum and the
// median and 99th percentile of what it saw during the interval, estimated from its buckets
// as Prometheus' histogram_quantile does. Series that appear later read null before.
//
//   {"interval":10,"window":3600,"times":[unix ms...],
//    "series":[{"name":"quorvale_requests_total","labels":{"operation":"GetTime",...},
//               "stat":"value","values":[...]}, ...]}
//
// `Sample` is called by the server's sampling thread (and by tests with times of their own);
// `Json` may add a last point for "now" that is not kept. Thread-safe.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/monitor/Metrics.h"

namespace server::monitor {

class MetricsHistory {
public:
    explicit MetricsHistory(const MetricsRegistry& registry, std::size_t capacity = 360,
                            double intervalSeconds = 10);

    // Reads the registry as it stands (call `Collect` on it first) and keeps the point.
    void Sample(std::int64_t unixMillis);
    std::string Json(std::optional<std::int64_t> liveUnixMillis = std::nullopt);

    double IntervalSeconds() const { return intervalSeconds_; }

    // The q-quantile of observations spread over buckets (non-cumulative, last +Inf) as
    // Prometheus estimates it: linear inside the bucket; the last bound when it falls above;
    // NaN without observations.
    static double Quantile(double q, const std::vector<double>& bounds,
                           const std::vector<std::uint64_t>& buckets);

private:
    struct Column {
        std::string name;
        std::vector<std::pair<std::string, std::string>> labels;
        std::string stat;
        std::deque<double> values;  // NaN: no value
    };
    using Point = std::vector<std::pair<std::string, double>>;  // column key -> value

    Point Read(bool keep);
    Column& ColumnFor(const std::string& key, const Family& family, const LabelValues& values,
                      const char* stat);

    const MetricsRegistry& registry_;
    std::size_t capacity_;
    double intervalSeconds_;
    std::mutex mutex_;
    std::deque<std::int64_t> times_;
    std::map<std::string, Column> columns_;
    std::vector<std::string> order_;  // column keys in the order they appeared
    // Each histogram's buckets at the last kept sample, to tell what the interval saw.
    std::map<std::string, std::vector<std::uint64_t>> lastBuckets_;
};

}  // namespace server::monitor
