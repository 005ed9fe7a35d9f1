#pragma once
// The PostgreSQL store's figures on the operator's metrics:
//
//   quorvale_db_retries_total                transactions run again after a conflict with
//                                            another (serialization, deadlock, a key taken)
//   quorvale_db_retries_given_up_total       conflicts that outlasted the retry time (the call
//                                            failed)
//   quorvale_db_pool_wait_seconds            time a call waited for a pooled connection,
//                                            histogram
//   quorvale_db_pool_connections_in_use      connections borrowed now, read at each scrape
//   quorvale_db_pool_connections             the pool's size
//
// Made before the store, which is told of its waits and conflicts through `Observe`; `Watch`
// adds the gauges once the store is open. Thread-safe.

#include "server/monitor/Metrics.h"
#include "server/store/PgStore.h"

namespace server::monitor {

class PgStoreMetrics {
public:
    explicit PgStoreMetrics(MetricsRegistry& registry);

    // Sets the options' observers to count into these metrics, which must outlive the store.
    void Observe(store::PgOptions& options);
    // The pool's gauges, read from the store at every collection; the store must outlive the
    // registry's reads.
    void Watch(store::PgStore& store);

private:
    MetricsRegistry& registry_;
    Counter& retries_;
    Counter& givenUp_;
    Histogram& poolWait_;
    Gauge& inUse_;
    Gauge& connections_;
};

}  // namespace server::monitor
