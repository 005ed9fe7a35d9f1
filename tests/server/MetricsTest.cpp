// The metrics registry, its Prometheus text and the dashboard's history: what a scraper and
// the page read must be exactly what was counted.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/monitor/Metrics.h"
#include "server/monitor/MetricsHistory.h"
#include "server/monitor/PrometheusText.h"
#include "server/monitor/ServiceMetrics.h"

namespace server::monitor {
namespace {

using nlohmann::json;

// Families come out in the order they were registered (`demo_requests_total` before `demo_open`),
// while the series of one family are sorted by label values, so `Bad"Op` precedes `GetTime`
// although it was counted second. The help text escapes newline and backslash but keeps its
// quotes; a label value escapes quotes as well, since it stands between quotes.
TEST(MetricsTest, TextFormatWritesEveryKindWithCumulativeBucketsAndEscapedLabels) {
    MetricsRegistry registry;
    auto& requests = registry.AddCounter("demo_requests_total", "Requests\nby \"kind\" \\ path",
                                         {"operation", "status"});
    requests.With({"GetTime", "200"}).Add(3);
    requests.With({"Bad\"Op\\\n", "400"}).Add();
    registry.AddGauge("demo_open", "Open now").With({}).Set(-2.5);
    auto& latency = registry.AddHistogram("demo_seconds", "Latency", {}, {0.005, 0.1, 1});
    // Each bucket line counts everything up to its bound: 0.001 and 0.005 give 2 at le 0.005, then
    // 0.05 and 0.1 make 4 at le 0.1. Nothing lies in (0.1, 1], so le 1 stays at 4, and 3.0 appears
    // only in +Inf, whose 5 equals the count. The sum is 3.156.
    for (double v : {0.001, 0.005, 0.05, 0.1, 3.0}) {
        latency.With({}).Observe(v);
    }
    EXPECT_EQ(WritePrometheusText(registry),
              "# HELP demo_requests_total Requests\\nby \"kind\" \\\\ path\n"
              "# TYPE demo_requests_total counter\n"
              "demo_requests_total{operation=\"Bad\\\"Op\\\\\\n\",status=\"400\"} 1\n"
              "demo_requests_total{operation=\"GetTime\",status=\"200\"} 3\n"
              "# HELP demo_open Open now\n"
              "# TYPE demo_open gauge\n"
              "demo_open -2.5\n"
              "# HELP demo_seconds Latency\n"
              "# TYPE demo_seconds histogram\n"
              "demo_seconds_bucket{le=\"0.005\"} 2\n"
              "demo_seconds_bucket{le=\"0.1\"} 4\n"
              "demo_seconds_bucket{le=\"1\"} 4\n"
              "demo_seconds_bucket{le=\"+Inf\"} 5\n"
              "demo_seconds_sum 3.156\n"
              "demo_seconds_count 5\n");
}

// Whole numbers carry no decimal point, and 123456789 keeps all nine digits where a default
// six-digit format would round it. Infinities and NaN need spellings of their own, because the C
// library would print `inf` and `nan`.
TEST(MetricsTest, NumbersAreWrittenAsTheFormatSpellsThem) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1, "1"},
        {0.1, "0.1"},
        {1e21, "1e+21"},
        {-3.25, "-3.25"},
        {INFINITY, "+Inf"},
        {-INFINITY, "-Inf"},
        {NAN, "NaN"},
        {123456789, "123456789"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatNumber(value), text) << value;
    }
}

TEST(MetricsTest, BucketBoundsAreInclusiveAndTheLastBucketTakesTheRest) {
    MetricsRegistry registry;
    // Three bounds make four buckets: up to 1, (1, 2], (2, 4] and everything above 4. A value
    // equal to a bound belongs to the bucket that ends there, so 1 goes to bucket 0 and 1.0001 to
    // bucket 1.
    auto& family = registry.AddHistogram("h", "h", {"case"}, {1, 2, 4});
    const std::pair<double, std::size_t> cases[] = {
        {-1, 0}, {0, 0}, {1, 0}, {1.0001, 1}, {2, 1}, {3.9, 2}, {4, 2}, {4.5, 3}, {1e9, 3},
    };
    for (const auto& [value, bucket] : cases) {
        // The value itself is the label, and the nine texts differ, so every case gets a fresh
        // series. That is why a count of exactly 1 can be expected without resetting anything
        // between cases.
        Histogram& h = family.With({std::to_string(value)});
        h.Observe(value);
        auto snapshot = h.Read();
        ASSERT_EQ(snapshot.buckets.size(), 4u);
        EXPECT_EQ(snapshot.buckets[bucket], 1u) << value;
        EXPECT_EQ(snapshot.count, 1u);
        EXPECT_DOUBLE_EQ(snapshot.sum, value);
    }
}

TEST(MetricsTest, ConcurrentUpdatesLoseNothing) {
    MetricsRegistry registry;
    auto& counters = registry.AddCounter("c_total", "c", {"thread"});
    // These two references are fetched once and shared by all threads, whereas the counter series
    // is looked up again on each pass. The loop therefore exercises both concurrent updates of one
    // series and concurrent lookups in a family that is still growing.
    auto& gauge = registry.AddGauge("g", "g").With({});
    auto& histogram = registry.AddHistogram("h", "h", {}, {0.5}).With({});
    constexpr int THREADS = 8;
    constexpr int EACH = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i) {
                // Half the threads share one series, made on first use by whoever comes first.
                counters.With({t % 2 == 0 ? "shared" : std::to_string(t)}).Add();
                gauge.Add(1);
                histogram.Observe(i % 2 == 0 ? 0.25 : 0.75);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Threads 0, 2, 4 and 6 use "shared", so it must reach 4 * 20000 = 80000, while thread 1 alone
    // fills its own series with 20000. The braces compile without a narrowing error because the
    // products are compile-time constants.
    EXPECT_EQ(counters.With({"shared"}).Value(), std::uint64_t{THREADS / 2 * EACH});
    EXPECT_EQ(counters.With({"1"}).Value(), std::uint64_t{EACH});
    EXPECT_DOUBLE_EQ(gauge.Value(), THREADS * EACH);
    auto snapshot = histogram.Read();
    EXPECT_EQ(snapshot.count, std::uint64_t{THREADS * EACH});
    // Even values of i observe 0.25, which is under the only bound of 0.5, so half of the 160000
    // observations land in bucket 0.
    EXPECT_EQ(snapshot.buckets[0], std::uint64_t{THREADS * EACH / 2});
    // 0.25 and 0.75 are exact in binary, so the sum is exactly 80000 in whatever order the threads
    // add. Values such as 0.1 would make the result depend on that order.
    EXPECT_DOUBLE_EQ(snapshot.sum, THREADS * EACH / 2 * (0.25 + 0.75));
}

TEST(MetricsTest, InvalidRegistrationsAndLabelCountsAreRefused) {
    MetricsRegistry registry;
    // Takes the name for the first case below, which asks for it again as a gauge: a name is
    // unique across kinds, not just within one.
    registry.AddCounter("taken_total", "t");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a name used twice", [&] { registry.AddGauge("taken_total", "again"); }},
        {"a name starting with a digit", [&] { registry.AddCounter("9lives", "x"); }},
        {"a name with a dash", [&] { registry.AddCounter("two-words", "x"); }},
        {"an empty name", [&] { registry.AddCounter("", "x"); }},
        {"a label with a colon", [&] { registry.AddCounter("ok_total", "x", {"a:b"}); }},
        {"a reserved label", [&] { registry.AddCounter("ok2_total", "x", {"__name"}); }},
        {"le on a histogram", [&] { registry.AddHistogram("h1", "x", {"le"}, {1}); }},
        {"no buckets", [&] { registry.AddHistogram("h2", "x", {}, {}); }},
        {"bounds out of order",
         [&] {
             // Equal neighbours count as out of order: bounds must strictly increase, or a bucket
             // would cover no values.
             registry.AddHistogram("h3", "x", {}, {1, 1});
         }},
        {"an infinite bound",
         [&] {
             // The +Inf bucket is added when the text is written, so a caller lists finite bounds
             // only.
             registry.AddHistogram("h4", "x", {}, {1, INFINITY});
         }},
        {"too few label values",
         [&] {
             // This registration is valid, with two labels; the exception has to come from `With`,
             // which gets one value for them.
             registry.AddCounter("l_total", "x", {"a", "b"}).With({"only"});
         }},
    };
    // Each case uses a metric name of its own, apart from the deliberate duplicate, so a refusal
    // cannot be caused by a name that an earlier case left behind.
    for (const auto& [what, attempt] : cases) {
        EXPECT_THROW(attempt(), std::invalid_argument) << what;
    }
}

TEST(MetricsTest, CollectorsRefreshBeforeAReadAndAFailingOneStopsNoOther) {
    MetricsRegistry registry;
    auto& size = registry.AddGauge("size_bytes", "s").With({});
    // The failing collector is registered first, so the gauge can only reach 4096 if the
    // collection goes on after the exception.
    registry.AddCollector("broken", [] { throw std::runtime_error("disk gone"); });
    registry.AddCollector("size", [&] { size.Set(4096); });
    // Exceptions do not leave `Collect`; each comes back as text made of the collector's name, a
    // colon and the exception's message.
    auto failures = registry.Collect();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "broken: disk gone");
    EXPECT_DOUBLE_EQ(size.Value(), 4096);
}

TEST(MetricsTest, ServiceMetricsLabelOnlyKnownOperations) {
    MetricsRegistry registry;
    // The list given here fixes which operation names may become label values. Any other name is
    // counted as "unknown", so clients cannot add series, or put their own text on the metrics
    // page, by inventing operations.
    ServiceMetrics metrics(registry, {"GetTime", "UpdateUserData"});
    metrics.CountRequest("GetTime", 200, 0.001);
    metrics.CountRequest("GetTime", 418, 0.001);  // a status outside the common ones
    metrics.CountRequest("<script>alert(1)</script>", 404, 0.001);
    metrics.CountRequest("PlayerSecret123", 404, 0.001);
    std::string text = WritePrometheusText(registry);
    EXPECT_NE(text.find("quorvale_requests_total{operation=\"GetTime\",status=\"200\"} 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("quorvale_requests_total{operation=\"GetTime\",status=\"418\"} 1\n"),
              std::string::npos);
    // Two different unlisted names share this one series, hence the 2.
    EXPECT_NE(text.find("quorvale_requests_total{operation=\"unknown\",status=\"404\"} 2\n"),
              std::string::npos);
    EXPECT_EQ(text.find("script"), std::string::npos);
    EXPECT_EQ(text.find("PlayerSecret123"), std::string::npos);
    // The duration histogram is labelled by operation alone, so the 200 and the 418 are counted
    // together here, although they are separate request series.
    EXPECT_NE(text.find("quorvale_request_duration_seconds_count{operation=\"GetTime\"} 2\n"),
              std::string::npos);
}

TEST(MetricsTest, QuantilesAreEstimatedInsideTheirBucket) {
    const std::vector<double> bounds = {0.1, 0.2, 0.4};
    struct Case {
        double q;
        std::vector<std::uint64_t> buckets;
        double expected;
    };
    // Counts are per bucket, not cumulative, with one more entry than there are bounds. The rank
    // is q times the total, and the estimate moves linearly through the bucket holding it. For
    // 0.99 of {50, 50, 0, 0} the rank is 99, which is 49/50 through (0.1, 0.2], giving 0.1 + 0.1 *
    // 0.98 = 0.198.
    const Case cases[] = {
        {0.5, {10, 0, 0, 0}, 0.05},  // the first bucket starts at 0
        {0.5, {0, 10, 0, 0}, 0.15},  // halfway through (0.1, 0.2]
        {0.99, {50, 50, 0, 0}, 0.198},
        {0.5, {0, 0, 0, 4}, 0.4},   // above the last bound: the last bound
        {0.25, {1, 0, 3, 0}, 0.1},  // the rank falls at the end of the first bucket
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MetricsHistory::Quantile(c.q, bounds, c.buckets), c.expected, 1e-9) << c.q;
    }
    // Without observations there is no rank to find, so the result is NaN, not a 0 that would read
    // as a very fast answer.
    EXPECT_TRUE(std::isnan(MetricsHistory::Quantile(0.5, bounds, {0, 0, 0, 0})));
}

TEST(MetricsTest, HistoryKeepsTheLastPointsAndEachIntervalsOwnQuantiles) {
    MetricsRegistry registry;
    auto& requests = registry.AddCounter("r_total", "r", {"op"});
    auto& latency = registry.AddHistogram("lat", "l", {}, {0.01, 0.1, 1}).With({});
    // Room for 3 points, 10 seconds apart. `Sample` and `Json` take milliseconds, which is why the
    // calls below step by 10000 while the answer reports an interval of 10 and a window of 3 * 10
    // = 30.
    MetricsHistory history(registry, 3, 10);
    requests.With({"a"}).Add(5);
    for (int i = 0; i < 100; ++i) {
        latency.Observe(0.005);
    }
    history.Sample(1000);
    requests.With({"a"}).Add(5);
    requests.With({"b"}).Add(1);  // a series that appears later
    for (int i = 0; i < 10; ++i) {
        latency.Observe(0.5);  // this interval saw only slow requests
    }
    history.Sample(11000);
    history.Sample(21000);
    history.Sample(31000);  // the first point falls out

    // Passing a time adds one live point after the stored ones, read from the registry at that
    // moment, so each series has four values for three kept samples.
    json answer = json::parse(history.Json(35000));
    EXPECT_EQ(answer["interval"], 10);
    EXPECT_EQ(answer["window"], 30);
    EXPECT_EQ(answer["times"], json({11000, 21000, 31000, 35000}));
    // A histogram yields several series under one name, such as `count` and `p99`, so the name
    // alone does not identify one. A miss records a failure and returns null, so the comparison
    // that follows fails as well instead of stopping the test.
    auto series = [&](const std::string& name, const std::string& stat, const json& labels) {
        for (const auto& s : answer["series"]) {
            if (s["name"] == name && s["stat"] == stat && s["labels"] == labels) {
                return s["values"];
            }
        }
        ADD_FAILURE() << "no series " << name << " " << stat;
        return json();
    };
    EXPECT_EQ(series("r_total", "value", {{"op", "a"}}), json({10, 10, 10, 10}));
    EXPECT_EQ(series("r_total", "value", {{"op", "b"}}), json({1, 1, 1, 1}));
    // Counts run on from the start (100 fast plus 10 slow), unlike the quantiles, which are taken
    // from the difference between two neighbouring samples.
    EXPECT_EQ(series("lat", "count", json::object()), json({110, 110, 110, 110}));
    // The two ways of counting give different answers: over all 110 observations the rank would be
    // 108.9 and the estimate 0.1 + 0.9 * 0.89 = 0.901, while this interval's 10 alone give 0.991.
    // The point at 1000, from which the difference starts, has already been dropped by now.
    json p99 = series("lat", "p99", json::object());
    ASSERT_EQ(p99.size(), 4u);
    // (0.1, 1]: 10 observations; the 99th percentile of 10 lies 9.9/10 of the way through.
    EXPECT_NEAR(p99[0].get<double>(), 0.1 + 0.9 * 0.99, 1e-9);
    EXPECT_TRUE(p99[1].is_null());  // nothing observed in that interval
    EXPECT_TRUE(p99[3].is_null());

    // A second history on the same registry shows a series that is missing from the first sample:
    // its place there is null, not 0, so that values still line up with times. `Json` without a
    // time adds no live point, so two samples give two values.
    MetricsHistory late(registry, 3, 10);
    late.Sample(0);
    registry.AddGauge("appears_later", "x").With({}).Set(7);
    late.Sample(10000);
    json lateAnswer = json::parse(late.Json());
    for (const auto& s : lateAnswer["series"]) {
        if (s["name"] == "appears_later") {
            EXPECT_EQ(s["values"], json({nullptr, 7}));
        }
    }
}

}  // namespace
}  // namespace server::monitor
