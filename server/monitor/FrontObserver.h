#pragma once
// The HTTP front's observer that feeds the metrics and the log: each answered player request
// is counted (operation, status, latency) and, with a log, written as one line with its request
// id; connections opened, closed and refused are counted. The operator's own requests (probes,
// scrapes) are neither counted nor logged: a scrape every few seconds would drown the players'.

#include "server/http/HttpServer.h"

namespace server::monitor {

class ServiceMetrics;
class ServerLog;

// `log` may be null (no line per request). Both must outlive the front.
http::HttpObserver ObserveFront(ServiceMetrics& metrics, const ServerLog* log);

}  // namespace server::monitor
