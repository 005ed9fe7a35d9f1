/*
 * Registers metric families, checks their names, and turns each series into a plain value that the
 * readers share. An Add method builds a family of the matching type and hands it to the registry's
 * private Add, which validates it and takes ownership. The family then makes its series through
 * Make and reads them through Read, both specialised here per metric type. Collectors are kept
 * apart from the families and run only when Collect is called, so a reader that wants fresh gauges
 * calls Collect first.
 */
#include "server/monitor/Metrics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace server::monitor {
namespace {

// Compares against ASCII ranges directly, so the locale has no say in what counts as a letter. An
// empty name fails.
bool ValidName(const std::string& name, bool colonAllowed) {
    if (name.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                      (colonAllowed && c == ':');
        bool digit = c >= '0' && c <= '9';
        // A digit is accepted anywhere but in front: "p99" passes and "99p" fails.
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

// Throws on the first bad name, before the family is stored. Metric names may hold a colon, label
// names may not.
void CheckNames(const std::string& name, const std::vector<std::string>& labels, MetricType type) {
    if (!ValidName(name, true)) {
        throw std::invalid_argument("invalid metric name: " + name);
    }
    for (const auto& label : labels) {
        // Prometheus reserves the "__" prefix for internal labels. A histogram's bucket lines
        // carry their own "le", so a family label of that name would appear twice on one line.
        if (!ValidName(label, false) || label.starts_with("__") ||
            (type == MetricType::Histogram && label == "le")) {
            throw std::invalid_argument("invalid label name " + label + " of " + name);
        }
    }
}

}  // namespace

// Keeps a reference to the bounds, not a copy, so the vector must outlive the histogram and keep
// its size. The extra slot counts values above the last bound.
Histogram::Histogram(const std::vector<double>& bounds)
    : bounds_(bounds),
      buckets_(std::make_unique<std::atomic<std::uint64_t>[]>(bounds.size() + 1)) {}

void Histogram::Observe(double value) {
    // Bounds are inclusive: a value equal to a bound falls into that bound's bucket.
    auto index = static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), value) -
                                          bounds_.begin());
    // With bounds {1, 5}, a value of 5 gives index 1 and a value of 7 gives index 2, the extra
    // slot, so the index stays inside the array.
    buckets_[index].fetch_add(1, std::memory_order_relaxed);
    sum_.fetch_add(value, std::memory_order_relaxed);
}

// Runs without stopping writers. The count is added up from the buckets just loaded, so the two
// agree within a snapshot, while the sum is loaded separately and may differ by observations in
// progress.
Histogram::Snapshot Histogram::Read() const {
    Snapshot snapshot;
    snapshot.buckets.resize(bounds_.size() + 1);
    for (std::size_t i = 0; i <= bounds_.size(); ++i) {
        snapshot.buckets[i] = buckets_[i].load(std::memory_order_relaxed);
        snapshot.count += snapshot.buckets[i];
    }
    snapshot.sum = sum_.load(std::memory_order_relaxed);
    return snapshot;
}

Family::Family(std::string name, std::string help, MetricType type, std::vector<std::string> labels,
               std::vector<double> bounds)
    : name_(std::move(name)),
      help_(std::move(help)),
      type_(type),
      labels_(std::move(labels)),
      bounds_(std::move(bounds)) {}

// With calls this after its lookup has missed. Only checked values are ever inserted, so a list of
// the wrong length cannot be found earlier.
void Family::CheckArity(const LabelValues& values) const {
    if (values.size() != labels_.size()) {
        throw std::invalid_argument(name_ + " takes " + std::to_string(labels_.size()) +
                                    " label values, not " + std::to_string(values.size()));
    }
}

template <>
std::unique_ptr<Counter> FamilyOf<Counter>::Make() const {
    return std::make_unique<Counter>();
}
template <>
std::unique_ptr<Gauge> FamilyOf<Gauge>::Make() const {
    return std::make_unique<Gauge>();
}
// Passes the family's own bounds_, which the histogram refers to for as long as it lives; the
// family owns both.
template <>
std::unique_ptr<Histogram> FamilyOf<Histogram>::Make() const {
    return std::make_unique<Histogram>(bounds_);
}

// The conversion to double is exact up to 2^53; larger counts are rounded.
template <>
SeriesValue FamilyOf<Counter>::Read(const Counter& metric) {
    return {static_cast<double>(metric.Value()), {}};
}
template <>
SeriesValue FamilyOf<Gauge>::Read(const Gauge& metric) {
    return {metric.Value(), {}};
}
template <>
SeriesValue FamilyOf<Histogram>::Read(const Histogram& metric) {
    SeriesValue value;
    value.histogram = metric.Read();
    value.value = static_cast<double>(value.histogram.count);
    return value;
}

// Checks first and stores last, so a throw leaves the registry unchanged and the rejected family
// is destroyed with the parameter. Families sit behind unique_ptr, so the returned reference
// survives growth of the vector.
Family& MetricsRegistry::Add(std::unique_ptr<Family> family) {
    CheckNames(family->Name(), family->LabelNames(), family->Type());
    for (const auto& existing : families_) {
        if (existing->Name() == family->Name()) {
            throw std::invalid_argument("metric registered twice: " + family->Name());
        }
    }
    families_.push_back(std::move(family));
    return *families_.back();
}

CounterFamily& MetricsRegistry::AddCounter(const std::string& name, const std::string& help,
                                           std::vector<std::string> labels) {
    // The downcast holds because Add returns the very object made here.
    auto& family = static_cast<CounterFamily&>(Add(std::make_unique<CounterFamily>(
        name, help, MetricType::Counter, std::move(labels), std::vector<double>{})));
    if (family.LabelNames().empty()) {
        family.With({});
    }
    return family;
}

GaugeFamily& MetricsRegistry::AddGauge(const std::string& name, const std::string& help,
                                       std::vector<std::string> labels) {
    auto& family = static_cast<GaugeFamily&>(Add(std::make_unique<GaugeFamily>(
        name, help, MetricType::Gauge, std::move(labels), std::vector<double>{})));
    if (family.LabelNames().empty()) {
        family.With({});
    }
    return family;
}

HistogramFamily& MetricsRegistry::AddHistogram(const std::string& name, const std::string& help,
                                               std::vector<std::string> labels,
                                               std::vector<double> bounds) {
    if (bounds.empty()) {
        throw std::invalid_argument(name + " has no bucket bounds");
    }
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        // Observe's binary search needs sorted bounds, and equal ones would leave a bucket that
        // can never fill: {0.1, 0.1} is refused. Infinity is refused because the extra bucket
        // already stands for it.
        if (!std::isfinite(bounds[i]) || (i > 0 && bounds[i] <= bounds[i - 1])) {
            throw std::invalid_argument(name + ": bucket bounds must be finite and increasing");
        }
    }
    auto& family = static_cast<HistogramFamily&>(Add(std::make_unique<HistogramFamily>(
        name, help, MetricType::Histogram, std::move(labels), std::move(bounds))));
    if (family.LabelNames().empty()) {
        family.With({});
    }
    return family;
}

void MetricsRegistry::AddCollector(std::string name, std::function<void()> collect) {
    collectors_.emplace_back(std::move(name), std::move(collect));
}

std::vector<std::string> MetricsRegistry::Collect() const {
    std::vector<std::string> failures;
    for (const auto& [name, collect] : collectors_) {
        // Caught per collector, so that one failure becomes a message and the loop goes on to the
        // next.
        try {
            collect();
        } catch (const std::exception& e) {
            failures.push_back(name + ": " + e.what());
        }
    }
    return failures;
}

}  // namespace server::monitor
