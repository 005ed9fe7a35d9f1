/*
 * Registers two named callbacks that copy the store's current figures into the gauges of
 * ServiceMetrics when the registry runs them.
 */
#include "server/monitor/StoreCollectors.h"

namespace server::monitor {

void AddStoreCollectors(MetricsRegistry& registry, ServiceMetrics& metrics,
                        store::SqliteStore& store) {
    // Captures references, not copies, as does the collector below.
    registry.AddCollector("database files", [&metrics, &store] {
        auto stats = store.Stats();
        metrics.SetFileSizes(static_cast<double>(stats.databaseBytes),
                             static_cast<double>(stats.walBytes));
    });
    registry.AddCollector("pushed changes", [&metrics, &store] {
        store::PushedCounts counts;
        // `counts` lives outside the lambda to carry the result out of the transaction; the gauges
        // are set after Read returns.
        store.Read([&](store::Transaction& tx) { counts = tx.CountPushed(); });
        metrics.SetPushedChanges(static_cast<double>(counts.queued),
                                 static_cast<double>(counts.sent),
                                 static_cast<double>(counts.acknowledged));
    });
}

}  // namespace server::monitor
