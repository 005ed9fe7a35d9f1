#pragma once
// The gauges read from the SQLite store at every scrape and sample: the database's and the
// WAL's size (from the files) and the pushed changes by state (one grouped count in a read
// transaction).

#include "server/monitor/ServiceMetrics.h"
#include "server/store/SqliteStore.h"

namespace server::monitor {

// The store and the metrics must outlive the registry's reads.
void AddStoreCollectors(MetricsRegistry& registry, ServiceMetrics& metrics,
                        store::SqliteStore& store);

}  // namespace server::monitor
