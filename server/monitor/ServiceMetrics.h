#pragma once
// The backend service's metrics, registered once on a `MetricsRegistry` under the names an
// operator's dashboards and alerts use:
//
//   quorvale_requests_total{operation,status}          requests answered
//   quorvale_request_duration_seconds{operation}       time to answer, histogram
//   quorvale_open_connections, quorvale_connections_total, quorvale_connections_refused_total
//   quorvale_group_commit_batch_size                   writes per group commit, histogram
//   quorvale_group_commit_wait_seconds                 longest wait of a batch's writes
//   quorvale_group_commit_seconds                      BEGIN to COMMIT of a batch
//   quorvale_database_bytes, quorvale_wal_bytes        the files, refreshed at each read
//   quorvale_signin_refusals_total{reason}             by the refusal's error name
//   quorvale_rewards_issued_total{source}              L3, ZONE, chance, STORE
//   quorvale_orders_total{result}                      "ok" or the refusal's error name
//   quorvale_refused_claims_total{reason}              server-function claims the player's own
//                                                      record and reports do not support
//   quorvale_pushed_changes{state}                     queued, sent, acknowledged (database)
//   quorvale_process_start_time_seconds
//
// Label values are operation names of the service's table ("unknown" for anything else, so a
// client cannot mint series), statuses, and error names of our own; never a player, a ticket
// or anything a request carries. Counting a request costs a hash lookup of its operation in a
// table fixed at construction and two atomic additions. Thread-safe.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/monitor/Metrics.h"

namespace server::monitor {

class ServiceMetrics {
public:
    // `operations`: every operation name the service answers.
    ServiceMetrics(MetricsRegistry& registry, const std::vector<std::string>& operations);

    // The operation's label: its name when it is one of the service's, else "unknown".
    std::string_view OperationLabel(std::string_view operation) const;

    void CountRequest(std::string_view operation, int status, double seconds);
    void ConnectionOpened();
    void ConnectionClosed();
    void ConnectionRefused();
    void CountSignInRefusal(std::string_view reason);
    void CountRewardIssued(std::string_view source);
    void CountOrder(std::string_view result);
    void CountRefusedClaim(std::string_view reason);
    void ObserveGroupCommit(std::size_t writes, double runSeconds, double longestWaitSeconds);
    void SetFileSizes(double databaseBytes, double walBytes);
    void SetPushedChanges(double queued, double sent, double acknowledged);

    MetricsRegistry& Registry() { return registry_; }

private:
    static constexpr std::array<int, 10> COMMON_STATUSES = {200, 400, 401, 403, 404,
                                                            413, 429, 500, 503, 504};
    struct OperationSeries {
        std::string label;
        Histogram* latency = nullptr;
        std::array<Counter*, COMMON_STATUSES.size()> byStatus{};
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    const OperationSeries& SeriesOf(std::string_view operation) const;

    MetricsRegistry& registry_;
    CounterFamily& requests_;
    HistogramFamily& latency_;
    Gauge& openConnections_;
    Counter& connections_;
    Counter& refusedConnections_;
    Histogram& batchSize_;
    Histogram& batchWait_;
    Histogram& batchRun_;
    Gauge& databaseBytes_;
    Gauge& walBytes_;
    CounterFamily& signInRefusals_;
    CounterFamily& rewardsIssued_;
    CounterFamily& orders_;
    CounterFamily& refusedClaims_;
    GaugeFamily& pushedChanges_;
    std::unordered_map<std::string, OperationSeries, NameHash, std::equal_to<>> operations_;
    OperationSeries unknown_;
};

}  // namespace server::monitor
