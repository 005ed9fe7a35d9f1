#pragma once
// The registry in the Prometheus text exposition format (version 0.0.4), what `GET /metrics`
// answers: per family a HELP and a TYPE line, then one line per series; a histogram writes
// its cumulative buckets (`le`, ending with "+Inf"), `_sum` and `_count`. Label values and help
// texts are escaped as the format asks, so no value can break a line.

#include <string>

#include "server/monitor/Metrics.h"

namespace server::monitor {

inline constexpr const char* PROMETHEUS_CONTENT_TYPE = "text/plain; version=0.0.4; charset=utf-8";

// Reads the series as they stand; run `registry.Collect()` first to refresh collected gauges.
std::string WritePrometheusText(const MetricsRegistry& registry);

// A number as the format writes it: shortest round-trip decimal, "+Inf", "-Inf" or "NaN".
std::string FormatNumber(double value);

}  // namespace server::monitor
