/*
 * Maps the operator's paths to complete replies, without any HTTP library types. `Get` picks the
 * route; the two that show metrics first run `Collect`, so their numbers are fresh at the time of
 * the request. The probe replies are free functions that need no `AdminRoutes`, and readiness asks
 * the store on every call.
 */
#include "server/monitor/AdminRoutes.h"

#include <chrono>

#include "server/monitor/PrometheusText.h"

namespace server::monitor {

// Asks nothing of the database, so an outage there fails readiness but not this probe.
AdminReply HealthReply() {
    return {200, "application/json", "{\"status\":\"up\"}"};
}

AdminReply ReadinessReply(store::Store& store) {
    store::StoreStatus status = store.Status();
    // Starts with a comma because it is appended after another JSON member.
    std::string versions = ",\"schemaVersion\":" + std::to_string(status.schemaVersion) +
                           ",\"expectedSchemaVersion\":" + std::to_string(status.expectedVersion);
    // Tested before the versions, which are left out of this reply.
    if (!status.answers) {
        // The reason stays in the server's log; the probe learns only which check failed.
        return {503, "application/json",
                "{\"status\":\"not ready\",\"reason\":\"the database does not answer\"}"};
    }
    if (!status.Ready()) {
        // Schema 4 where 5 is expected reads as older, 6 as newer.
        const char* reason = status.schemaVersion < status.expectedVersion
                                 ? "the database schema is older than this server"
                                 : "the database schema is newer than this server";
        return {503, "application/json",
                std::string("{\"status\":\"not ready\",\"reason\":\"") + reason + "\"" + versions +
                    "}"};
    }
    return {200, "application/json", "{\"status\":\"ready\"" + versions + "}"};
}

AdminRoutes::AdminRoutes(MetricsRegistry& registry, MetricsHistory& history, store::Store& store,
                         const ServerLog* log, std::function<std::int64_t()> nowMillis)
    : registry_(registry),
      history_(history),
      store_(store),
      log_(log),
      nowMillis_(std::move(nowMillis)) {
    // An empty function would throw when called, so the system clock takes its place.
    if (!nowMillis_) {
        nowMillis_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

// A failing collector costs a log line, not the reply. With no log the collectors still run and
// their failures are dropped.
void AdminRoutes::Collect() const {
    for (const auto& failure : registry_.Collect()) {
        if (log_ != nullptr) {
            log_->Write(LogLevel::Warning, "metrics collector failed", {{"detail", failure}});
        }
    }
}

const std::vector<std::string>& AdminRoutes::Paths() {
    // Keep in step with the comparisons in `Get`: a path added to only one of them is either
    // listed without an answer or answered without being listed.
    static const std::vector<std::string> paths = {"/metrics",         "/healthz", "/readyz",
                                                   "/metrics/history", "/",        "/dashboard"};
    return paths;
}

// Compares the whole path, so "/metrics/" or a path with a query matches nothing and comes back
// empty.
std::optional<AdminReply> AdminRoutes::Get(std::string_view path) const {
    if (path == "/metrics") {
        Collect();
        return AdminReply{200, PROMETHEUS_CONTENT_TYPE, WritePrometheusText(registry_)};
    }
    if (path == "/healthz") {
        return HealthReply();
    }
    if (path == "/readyz") {
        return ReadinessReply(store_);
    }
    if (path == "/metrics/history") {
        Collect();
        return AdminReply{200, "application/json", history_.Json(nowMillis_())};
    }
    if (path == "/" || path == "/dashboard") {
        return AdminReply{200, "text/html; charset=utf-8", std::string(DashboardPage())};
    }
    return std::nullopt;
}

}  // namespace server::monitor
