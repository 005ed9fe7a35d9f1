/*
 * Builds the two callbacks through which the HTTP front reports requests and connection events.
 * They hold a reference to the metrics and the bare log pointer, so they do not keep either alive.
 */
#include "server/monitor/FrontObserver.h"

#include "server/monitor/ServerLog.h"
#include "server/monitor/ServiceMetrics.h"

namespace server::monitor {

http::HttpObserver ObserveFront(ServiceMetrics& metrics, const ServerLog* log) {
    http::HttpObserver observer;
    observer.request = [&metrics, log](const http::RequestRecord& record) {
        if (record.admin) {
            return;
        }
        // The metrics and the log line share this label, so an operation has the same name in
        // both.
        std::string_view operation = metrics.OperationLabel(record.operation);
        // Fractional seconds: a latency of 250 ms is passed on as 0.25.
        double seconds = std::chrono::duration<double>(record.latency).count();
        metrics.CountRequest(operation, record.status, seconds);
        if (log != nullptr) {
            log->Request({operation, record.status, seconds, record.requestId, record.error});
        }
    };
    observer.connection = [&metrics](http::ConnectionEvent event) {
        switch (event) {
            case http::ConnectionEvent::Opened:
                metrics.ConnectionOpened();
                break;
            case http::ConnectionEvent::Closed:
                metrics.ConnectionClosed();
                break;
            case http::ConnectionEvent::Refused:
                metrics.ConnectionRefused();
                break;
        }
    };
    return observer;
}

}  // namespace server::monitor
