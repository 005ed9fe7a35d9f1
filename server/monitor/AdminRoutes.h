#pragma once
// What the operator's listener answers, independent of the HTTP library that serves it:
//
//   GET /metrics           the registry in the Prometheus text format
//   GET /healthz           200 while the process runs
//   GET /readyz            200 when the database answers and its schema is this build's,
//                          else 503 with the reason (what a load balancer routes by)
//   GET /metrics/history   the last hour, JSON (MetricsHistory.h)
//   GET / , /dashboard     the dashboard page, which draws the history
//
// /healthz and /readyz give nothing away and are also served to players' listener; the rest
// only where the operator chose (see docs/server.md). Thread-safe; owns none of its parts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/monitor/Metrics.h"
#include "server/monitor/MetricsHistory.h"
#include "server/monitor/ServerLog.h"
#include "server/store/Store.h"

namespace server::monitor {

struct AdminReply {
    int status = 200;
    std::string contentType;
    std::string body;
};

// The dashboard page (dashboard.html, built in).
std::string_view DashboardPage();

AdminReply HealthReply();
AdminReply ReadinessReply(store::Store& store);

class AdminRoutes {
public:
    // `log` receives collector failures; may be null. `nowMillis` (Unix milliseconds) dates
    // the history's live point: the system clock unless a test drives it.
    AdminRoutes(MetricsRegistry& registry, MetricsHistory& history, store::Store& store,
                const ServerLog* log, std::function<std::int64_t()> nowMillis = {});

    // Empty for a path that is not one of the routes above.
    std::optional<AdminReply> Get(std::string_view path) const;

    static const std::vector<std::string>& Paths();

private:
    void Collect() const;

    MetricsRegistry& registry_;
    MetricsHistory& history_;
    store::Store& store_;
    const ServerLog* log_;
    std::function<std::int64_t()> nowMillis_;
};

}  // namespace server::monitor
