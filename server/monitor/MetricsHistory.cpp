/*
 * Keeps a sliding window of registry samples as parallel columns and writes them as JSON. Sample
 * and Json both go through Read, which flattens the registry into key and value pairs and creates
 * missing columns on the way. The rule that holds it together is that every column has as many
 * values as times_ has entries, so index i means the same moment everywhere. Both public paths
 * hold mutex_ throughout; Read and ColumnFor rely on that and take no lock of their own.
 */
#include "server/monitor/MetricsHistory.h"

#include <cmath>
#include <limits>

#include "server/monitor/PrometheusText.h"

namespace server::monitor {
namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // JSON forbids raw control characters inside strings, so they become spaces.
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}

// JSON has no NaN or infinity, so a gap is written as null.
void AppendJsonNumber(std::string& out, double value) {
    out += std::isfinite(value) ? FormatNumber(value) : "null";
}

// The separators keep neighbouring values apart: {"a", "bc"} and {"ab", "c"} would otherwise give
// the same key. An empty stat gives the key under which a histogram's previous buckets are stored.
std::string Key(const Family& family, const LabelValues& values, const char* stat) {
    std::string key = family.Name();
    for (const auto& value : values) {
        key += '\x1f';
        key += value;
    }
    key += '\x1e';
    key += stat;
    return key;
}

}  // namespace

// Refers to the registry, which must outlive this object. The interval is only reported; the pace
// is set by whoever calls Sample.
MetricsHistory::MetricsHistory(const MetricsRegistry& registry, std::size_t capacity,
                               double intervalSeconds)
    : registry_(registry), capacity_(capacity), intervalSeconds_(intervalSeconds) {}

double MetricsHistory::Quantile(double q, const std::vector<double>& bounds,
                                const std::vector<std::uint64_t>& buckets) {
    std::uint64_t total = 0;
    for (auto count : buckets) {
        total += count;
    }
    if (total == 0) {
        return NONE;
    }
    // With q 0.5, bounds {1, 2, 4} and buckets {2, 4, 2, 0}, the total is 8 and the rank 4. The
    // second bucket reaches it with 2 below, so the answer is 1 + (2 - 1) * (4 - 2) / 4 = 1.5.
    double rank = q * static_cast<double>(total);
    std::uint64_t below = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        // Skipping empty buckets matters for q = 0, where the rank 0 is met at once and the
        // division below would be by zero.
        if (static_cast<double>(below + buckets[i]) >= rank && buckets[i] > 0) {
            // The last bucket has no upper edge to interpolate towards. This needs at least one
            // bound, which AddHistogram ensures.
            if (i >= bounds.size()) {
                return bounds.back();
            }
            // The first bucket is taken to start at 0. If its bound is negative, lower and upper
            // are both that bound, and the bound itself is the result.
            double lower = i == 0 ? std::min(0.0, bounds[0]) : bounds[i - 1];
            double upper = bounds[i];
            double inside = (rank - static_cast<double>(below)) / static_cast<double>(buckets[i]);
            return lower + (upper - lower) * inside;
        }
        below += buckets[i];
    }
    return bounds.back();
}

MetricsHistory::Column& MetricsHistory::ColumnFor(const std::string& key, const Family& family,
                                                  const LabelValues& values, const char* stat) {
    auto found = columns_.find(key);
    if (found != columns_.end()) {
        return found->second;
    }
    Column column;
    column.name = family.Name();
    for (std::size_t i = 0; i < values.size(); ++i) {
        column.labels.emplace_back(family.LabelNames()[i], values[i]);
    }
    column.stat = stat;
    // Fills the past with gaps, one per time already kept, so a series that appears late lines up
    // with the others.
    column.values.assign(times_.size(), NONE);
    order_.push_back(key);
    return columns_.emplace(key, std::move(column)).first->second;
}

// Flattens the registry into one point. The visitor runs under the family's shared lock, so it
// must not create series in that family.
MetricsHistory::Point MetricsHistory::Read(bool keep) {
    Point point;
    for (const auto& family : registry_.Families()) {
        family->ForEach([&](const LabelValues& values, const SeriesValue& series) {
            if (family->Type() != MetricType::Histogram) {
                std::string key = Key(*family, values, "value");
                ColumnFor(key, *family, values, "value");
                point.emplace_back(key, series.value);
                return;
            }
            const auto& now = series.histogram.buckets;
            std::string id = Key(*family, values, "");
            std::vector<std::uint64_t> interval = now;
            auto last = lastBuckets_.find(id);
            if (last != lastBuckets_.end()) {
                for (std::size_t i = 0; i < interval.size(); ++i) {
                    // Subtracting at most what is there keeps the unsigned count from wrapping
                    // below zero. Last {3, 1} and now {5, 1} give {2, 0}. A histogram without a
                    // kept sample counts from its start.
                    interval[i] -= std::min(interval[i], last->second[i]);
                }
            }
            // Count and sum are running totals; the two quantiles cover just the interval.
            const std::pair<const char*, double> stats[] = {
                {"count", static_cast<double>(series.histogram.count)},
                {"sum", series.histogram.sum},
                {"p50", Quantile(0.5, family->Bounds(), interval)},
                {"p99", Quantile(0.99, family->Bounds(), interval)}};
            for (const auto& [stat, value] : stats) {
                std::string key = Key(*family, values, stat);
                ColumnFor(key, *family, values, stat);
                point.emplace_back(key, value);
            }
            // A live read leaves the baseline alone, otherwise each page load would shorten the
            // interval that the next kept sample describes.
            if (keep) {
                lastBuckets_[id] = now;
            }
        });
    }
    return point;
}

void MetricsHistory::Sample(std::int64_t unixMillis) {
    std::lock_guard lock(mutex_);
    // Must come before the new time is added: a column made during Read is filled to the old
    // length and then grows by one with the rest.
    Point point = Read(true);
    times_.push_back(unixMillis);
    // Each column first gets a gap, which the point then overwrites, so one without a reading
    // still grows by one.
    for (auto& [key, column] : columns_) {
        column.values.push_back(NONE);
    }
    for (const auto& [key, value] : point) {
        columns_[key].values.back() = value;
    }
    // One entry came in, so dropping one is enough. Times and columns drop their oldest together
    // to stay aligned.
    if (times_.size() > capacity_) {
        times_.pop_front();
        for (auto& [key, column] : columns_) {
            column.values.pop_front();
        }
    }
}

std::string MetricsHistory::Json(std::optional<std::int64_t> liveUnixMillis) {
    std::lock_guard lock(mutex_);
    Point live;
    if (liveUnixMillis) {
        live = Read(false);
    }
    std::map<std::string, double> liveValues(live.begin(), live.end());
    std::string out = "{\"interval\":" + FormatNumber(intervalSeconds_) + ",\"window\":" +
                      FormatNumber(intervalSeconds_ * static_cast<double>(capacity_)) +
                      ",\"times\":[";
    for (std::size_t i = 0; i < times_.size(); ++i) {
        out += (i > 0 ? "," : "") + std::to_string(times_[i]);
    }
    if (liveUnixMillis) {
        out += (times_.empty() ? "" : ",") + std::to_string(*liveUnixMillis);
    }
    out += "],\"series\":[";
    bool firstColumn = true;
    // Follows order_ because columns_ is sorted by key, which would move series about as new ones
    // appear.
    for (const auto& key : order_) {
        const Column& column = columns_.at(key);
        out += firstColumn ? "{\"name\":" : ",{\"name\":";
        firstColumn = false;
        AppendJsonString(out, column.name);
        out += ",\"labels\":{";
        for (std::size_t i = 0; i < column.labels.size(); ++i) {
            out += i > 0 ? "," : "";
            AppendJsonString(out, column.labels[i].first);
            out += ':';
            AppendJsonString(out, column.labels[i].second);
        }
        // The stat needs no escaping, being one of the fixed words passed by Read.
        out += "},\"stat\":\"" + column.stat + "\",\"values\":[";
        for (std::size_t i = 0; i < column.values.size(); ++i) {
            out += i > 0 ? "," : "";
            AppendJsonNumber(out, column.values[i]);
        }
        // Adds one value per column to match the extra time above, with null where the live read
        // had none.
        if (liveUnixMillis) {
            out += column.values.empty() ? "" : ",";
            auto found = liveValues.find(key);
            AppendJsonNumber(out, found == liveValues.end() ? NONE : found->second);
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

}  // namespace server::monitor
