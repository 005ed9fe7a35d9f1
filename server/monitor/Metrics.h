#pragma once
// The service's own measurements: counters, gauges and histograms with fixed buckets, grouped
// in families by name and label names, kept in one `MetricsRegistry` that the exposition
// writer (PrometheusText.h) and the dashboard's history (MetricsHistory.h) read.
//
//   MetricsRegistry registry;
//   auto& requests = registry.AddCounter("quorvale_requests_total", "Requests answered",
//                                        {"operation", "status"});
//   Counter& ok = requests.With({"GetTime", "200"});  // keep the reference on hot paths
//   ok.Add();
//
// Updating a series is one relaxed atomic operation (a histogram: two), so request threads
// never wait for each other or for a scrape. `With` takes a shared lock and looks the labels
// up; code that counts per request resolves its series once and keeps the reference, which
// stays valid for the registry's lifetime. Families are registered at start-up, before other
// threads read the registry. Label values must come from a bounded set chosen by the code
// (operation names, statuses, error names), never from a player, a session or a request.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace server::monitor {

// Label values in the order of the family's label names.
using LabelValues = std::vector<std::string>;

enum class MetricType { Counter, Gauge, Histogram };

class Counter {
public:
    void Add(std::uint64_t amount = 1) { value_.fetch_add(amount, std::memory_order_relaxed); }
    std::uint64_t Value() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> value_{0};
};

class Gauge {
public:
    void Set(double value) { value_.store(value, std::memory_order_relaxed); }
    void Add(double amount) { value_.fetch_add(amount, std::memory_order_relaxed); }
    double Value() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<double> value_{0};
};

// Counts observations into buckets by upper bound (each bound inclusive, one more bucket for
// everything above the last) and sums them. The bounds belong to the family.
class Histogram {
public:
    struct Snapshot {
        std::vector<std::uint64_t> buckets;  // per bucket, not cumulative; the last is +Inf
        std::uint64_t count = 0;             // the sum of the buckets
        double sum = 0;
    };

    explicit Histogram(const std::vector<double>& bounds);
    void Observe(double value);
    Snapshot Read() const;

private:
    const std::vector<double>& bounds_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> buckets_;
    std::atomic<double> sum_{0};
};

// What one series holds when read: the counter's or gauge's value, or the histogram's.
struct SeriesValue {
    double value = 0;
    Histogram::Snapshot histogram;
};

class Family {
public:
    Family(std::string name, std::string help, MetricType type, std::vector<std::string> labels,
           std::vector<double> bounds);
    virtual ~Family() = default;
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Help() const { return help_; }
    MetricType Type() const { return type_; }
    const std::vector<std::string>& LabelNames() const { return labels_; }
    const std::vector<double>& Bounds() const { return bounds_; }

    // Every series, ordered by label values.
    virtual void ForEach(
        const std::function<void(const LabelValues&, const SeriesValue&)>& visit) const = 0;

protected:
    void CheckArity(const LabelValues& values) const;

    std::string name_;
    std::string help_;
    MetricType type_;
    std::vector<std::string> labels_;
    std::vector<double> bounds_;
};

// The series of one family, made on first use of their label values.
template <typename Metric>
class FamilyOf final : public Family {
public:
    using Family::Family;

    // Finds or makes the series; throws std::invalid_argument on the wrong number of values.
    Metric& With(const LabelValues& values) {
        {
            std::shared_lock lock(mutex_);
            auto found = series_.find(values);
            if (found != series_.end()) {
                return *found->second;
            }
        }
        CheckArity(values);
        std::unique_lock lock(mutex_);
        auto& slot = series_[values];
        if (!slot) {
            slot = Make();
        }
        return *slot;
    }

    void ForEach(
        const std::function<void(const LabelValues&, const SeriesValue&)>& visit) const override {
        std::shared_lock lock(mutex_);
        for (const auto& [values, metric] : series_) {
            visit(values, Read(*metric));
        }
    }

private:
    std::unique_ptr<Metric> Make() const;
    static SeriesValue Read(const Metric& metric);

    mutable std::shared_mutex mutex_;
    std::map<LabelValues, std::unique_ptr<Metric>> series_;
};

template <>
std::unique_ptr<Counter> FamilyOf<Counter>::Make() const;
template <>
std::unique_ptr<Gauge> FamilyOf<Gauge>::Make() const;
template <>
std::unique_ptr<Histogram> FamilyOf<Histogram>::Make() const;
template <>
SeriesValue FamilyOf<Counter>::Read(const Counter& metric);
template <>
SeriesValue FamilyOf<Gauge>::Read(const Gauge& metric);
template <>
SeriesValue FamilyOf<Histogram>::Read(const Histogram& metric);

using CounterFamily = FamilyOf<Counter>;
using GaugeFamily = FamilyOf<Gauge>;
using HistogramFamily = FamilyOf<Histogram>;

class MetricsRegistry {
public:
    // Names follow Prometheus' rules ([a-zA-Z_:][a-zA-Z0-9_:]*, labels without the colon, no
    // "le" label); a name used twice or an invalid one throws std::invalid_argument. A family
    // without labels has its one series from the start, so it reads 0 before the first use.
    CounterFamily& AddCounter(const std::string& name, const std::string& help,
                              std::vector<std::string> labels = {});
    GaugeFamily& AddGauge(const std::string& name, const std::string& help,
                          std::vector<std::string> labels = {});
    // `bounds` strictly increasing and finite.
    HistogramFamily& AddHistogram(const std::string& name, const std::string& help,
                                  std::vector<std::string> labels, std::vector<double> bounds);

    // A collector refreshes gauges whose values live elsewhere (file sizes, rows of the
    // database) and runs at every `Collect`, before a scrape or a history sample reads.
    void AddCollector(std::string name, std::function<void()> collect);
    // Runs every collector; answers the failures ("name: message"), the others still ran.
    std::vector<std::string> Collect() const;

    // In registration order.
    const std::vector<std::unique_ptr<Family>>& Families() const { return families_; }

private:
    Family& Add(std::unique_ptr<Family> family);

    std::vector<std::unique_ptr<Family>> families_;
    std::vector<std::pair<std::string, std::function<void()>>> collectors_;
};

}  // namespace server::monitor
