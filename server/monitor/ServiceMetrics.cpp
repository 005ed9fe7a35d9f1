/*
 * Turns service events into metric updates. The constructor registers the metrics and resolves the
 * series of each known operation into a table of pointers, so CountRequest usually needs one hash
 * lookup and no label building. SeriesOf is the one gate from a request's operation text to a
 * label; text it does not know shares the "unknown" series. Metrics without labels are held as
 * direct references to their single series, while those labelled by reason, source, result or
 * state are looked up at each call. File sizes and pushed changes are plain set operations, fed
 * from outside.
 */
#include "server/monitor/ServiceMetrics.h"

#include <chrono>

namespace server::monitor {
namespace {

// Request latency: from a GetTime on loopback (well under a millisecond) to an Argon2id
// sign-in under load (about a second).
const std::vector<double> LATENCY_BOUNDS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                            0.1,    0.25,  0.5,    1,     2.5,  5,     10};
// In writes, not seconds, doubling from a lone write to 256.
const std::vector<double> BATCH_BOUNDS = {1, 2, 4, 8, 16, 32, 64, 128, 256};
// In seconds; the wait and the run of a commit share these bounds, so the two histograms can be
// compared bucket by bucket.
const std::vector<double> COMMIT_BOUNDS = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                           0.01,   0.025,   0.05,   0.1,   0.25,   1};

}  // namespace

// The members are references to what the registry returns, so the registry must outlive this
// object.
ServiceMetrics::ServiceMetrics(MetricsRegistry& registry,
                               const std::vector<std::string>& operations)
    : registry_(registry),
      requests_(registry.AddCounter("quorvale_requests_total",
                                    "Requests answered, by operation and HTTP status",
                                    {"operation", "status"})),
      latency_(registry.AddHistogram("quorvale_request_duration_seconds",
                                     "Time from a request's arrival to its answer", {"operation"},
                                     LATENCY_BOUNDS)),
      openConnections_(
          registry.AddGauge("quorvale_open_connections", "Client connections open now").With({})),
      connections_(registry.AddCounter("quorvale_connections_total", "Client connections accepted")
                       .With({})),
      refusedConnections_(registry
                              .AddCounter("quorvale_connections_refused_total",
                                          "Client connections refused past a connection cap")
                              .With({})),
      batchSize_(registry
                     .AddHistogram("quorvale_group_commit_batch_size",
                                   "Writes committed together in one group commit", {},
                                   BATCH_BOUNDS)
                     .With({})),
      batchWait_(registry
                     .AddHistogram("quorvale_group_commit_wait_seconds",
                                   "Longest time a write of the batch waited for its commit", {},
                                   COMMIT_BOUNDS)
                     .With({})),
      batchRun_(registry
                    .AddHistogram("quorvale_group_commit_seconds",
                                  "Time from a group commit's BEGIN to its COMMIT", {},
                                  COMMIT_BOUNDS)
                    .With({})),
      databaseBytes_(
          registry.AddGauge("quorvale_database_bytes", "Size of the database file").With({})),
      walBytes_(registry.AddGauge("quorvale_wal_bytes", "Size of the write-ahead log").With({})),
      signInRefusals_(registry.AddCounter("quorvale_signin_refusals_total",
                                          "Sign-ins and registrations refused, by reason",
                                          {"reason"})),
      rewardsIssued_(registry.AddCounter("quorvale_rewards_issued_total",
                                         "Rewards issued by the server functions, by source",
                                         {"source"})),
      orders_(registry.AddCounter("quorvale_orders_total", "Store orders, by result", {"result"})),
      refusedClaims_(registry.AddCounter("quorvale_refused_claims_total",
                                         "Server-function claims refused as implausible, by check",
                                         {"reason"})),
      pushedChanges_(registry.AddGauge("quorvale_pushed_changes",
                                       "Pushed resource changes in the database, by state",
                                       {"state"})) {
    // The system clock, because the gauge is Unix time; it is read when this object is built, so
    // build it early in the process. Fractions of a second are kept.
    auto start =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    registry.AddGauge("quorvale_process_start_time_seconds", "Start of the process, Unix time")
        .With({})
        .Set(start);
    // Collects the series of one label. byStatus runs parallel to COMMON_STATUSES: index 4 holds
    // the counter of 404. The pointers lead to the registry's series, so copying an
    // OperationSeries into the table keeps them valid.
    auto resolve = [this](const std::string& label) {
        OperationSeries series;
        series.label = label;
        series.latency = &latency_.With({label});
        for (std::size_t i = 0; i < COMMON_STATUSES.size(); ++i) {
            series.byStatus[i] = &requests_.With({label, std::to_string(COMMON_STATUSES[i])});
        }
        return series;
    };
    // A name listed twice keeps its first entry. After this loop the table is only read, which is
    // why lookups take no lock.
    for (const auto& operation : operations) {
        operations_.emplace(operation, resolve(operation));
    }
    unknown_ = resolve("unknown");
    // Called for their effect alone: the series are asked for before the first event or reading.
    for (const char* state : {"queued", "sent", "acknowledged"}) {
        pushedChanges_.With({state});
    }
    orders_.With({"ok"});
}

// Matches the exact text, case included. NameHash and std::equal_to<> are transparent, so the
// lookup needs no temporary std::string.
const ServiceMetrics::OperationSeries& ServiceMetrics::SeriesOf(std::string_view operation) const {
    auto found = operations_.find(operation);
    return found == operations_.end() ? unknown_ : found->second;
}

// The view points at the label stored in this object, not at the argument, so it may be kept after
// the request's own text is gone.
std::string_view ServiceMetrics::OperationLabel(std::string_view operation) const {
    return SeriesOf(operation).label;
}

// The latency is observed whatever the status; the status then picks the counter. 404 is found at
// index 4 and counted through its pointer, while 418 matches nothing and falls through to the
// lookup by labels.
void ServiceMetrics::CountRequest(std::string_view operation, int status, double seconds) {
    const OperationSeries& series = SeriesOf(operation);
    series.latency->Observe(seconds);
    for (std::size_t i = 0; i < COMMON_STATUSES.size(); ++i) {
        if (COMMON_STATUSES[i] == status) {
            series.byStatus[i]->Add();
            return;
        }
    }
    // Uses series.label, not `operation`: the raw text would give each unknown name a series of
    // its own.
    requests_.With({series.label, std::to_string(status)}).Add();
}

// Pair each call with one ConnectionClosed. After three opened and one closed, the gauge reads 2
// and the total 3.
void ServiceMetrics::ConnectionOpened() {
    openConnections_.Add(1);
    connections_.Add();
}

void ServiceMetrics::ConnectionClosed() {
    openConnections_.Add(-1);
}

// Leaves the open gauge alone, so a refused connection must not be reported to ConnectionClosed as
// well.
void ServiceMetrics::ConnectionRefused() {
    refusedConnections_.Add();
}

// The reason becomes a label value as it stands, with no fallback to "unknown" as operations have.
// Callers must pass names from a small fixed set; the same holds for the three methods below.
void ServiceMetrics::CountSignInRefusal(std::string_view reason) {
    signInRefusals_.With({std::string(reason)}).Add();
}

void ServiceMetrics::CountRewardIssued(std::string_view source) {
    rewardsIssued_.With({std::string(source)}).Add();
}

void ServiceMetrics::CountOrder(std::string_view result) {
    orders_.With({std::string(result)}).Add();
}

void ServiceMetrics::CountRefusedClaim(std::string_view reason) {
    refusedClaims_.With({std::string(reason)}).Add();
}

// Call once per batch, so the three histograms keep equal counts. Run time comes before wait time,
// and both are doubles: swapped arguments would still compile.
void ServiceMetrics::ObserveGroupCommit(std::size_t writes, double runSeconds,
                                        double longestWaitSeconds) {
    batchSize_.Observe(static_cast<double>(writes));
    batchRun_.Observe(runSeconds);
    batchWait_.Observe(longestWaitSeconds);
}

void ServiceMetrics::SetFileSizes(double databaseBytes, double walBytes) {
    databaseBytes_.Set(databaseBytes);
    walBytes_.Set(walBytes);
}

// Sets all three states each time, zeros included, so a state that has emptied does not keep its
// old value.
void ServiceMetrics::SetPushedChanges(double queued, double sent, double acknowledged) {
    pushedChanges_.With({"queued"}).Set(queued);
    pushedChanges_.With({"sent"}).Set(sent);
    pushedChanges_.With({"acknowledged"}).Set(acknowledged);
}

}  // namespace server::monitor
