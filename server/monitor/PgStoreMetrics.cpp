/*
 * Connects a PostgreSQL store to the metrics registry in two ways. Waits and conflicts are pushed
 * by callbacks that Observe puts into the store's options, while pool sizes are pulled by a
 * collector that Watch registers. The constructor registers the families and keeps references to
 * their series, so recording needs no label lookup.
 */
#include "server/monitor/PgStoreMetrics.h"

namespace server::monitor {
namespace {

// From a connection taken at once (a few microseconds) to a pool exhausted under load.
const std::vector<double> WAIT_BOUNDS = {0.00001, 0.0001, 0.0005, 0.001, 0.0025, 0.005, 0.01,
                                         0.025,   0.05,   0.1,    0.25,  0.5,    1,     2.5};

}  // namespace

// The families have no labels, so With({}) finds the series made at registration. A second object
// on the same registry throws, as the names are taken.
PgStoreMetrics::PgStoreMetrics(MetricsRegistry& registry)
    : registry_(registry),
      retries_(registry
                   .AddCounter("quorvale_db_retries_total",
                               "Database transactions run again after a conflict with another")
                   .With({})),
      givenUp_(registry
                   .AddCounter("quorvale_db_retries_given_up_total",
                               "Database conflicts that outlasted the retry time (calls failed)")
                   .With({})),
      poolWait_(registry
                    .AddHistogram("quorvale_db_pool_wait_seconds",
                                  "Time a call waited for a pooled database connection", {},
                                  WAIT_BOUNDS)
                    .With({})),
      inUse_(registry
                 .AddGauge("quorvale_db_pool_connections_in_use",
                           "Pooled database connections borrowed now")
                 .With({})),
      connections_(registry.AddGauge("quorvale_db_pool_connections", "Pooled database connections")
                       .With({})) {}

void PgStoreMetrics::Observe(store::PgOptions& options) {
    // The callback holds a pointer to this object, which must therefore stay in place.
    options.onPoolWait = [this](double seconds) { poolWait_.Observe(seconds); };
    // A conflict adds to exactly one counter: one that was given up is not counted as a retry.
    options.onConflict = [this](bool givenUp) { (givenUp ? givenUp_ : retries_).Add(); };
}

void PgStoreMetrics::Watch(store::PgStore& store) {
    registry_.AddCollector("database pool", [this, &store] {
        // One Stats call feeds both gauges. If it throws, they keep their previous values.
        const auto stats = store.Stats();
        inUse_.Set(static_cast<double>(stats.inUse));
        connections_.Set(static_cast<double>(stats.connections));
    });
}

}  // namespace server::monitor
