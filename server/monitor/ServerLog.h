#pragma once
// The server's log: one line per event, one JSON object a line by default (or plain
// `key=value` text for a person reading a terminal), written whole with one call so lines of
// different threads never interleave.
//
//   {"time":"2026-12-24T18:30:00.123Z","level":"info","msg":"request","request_id":"5f3a9c12-1a",
//    "operation":"GetTime","status":200,"latency_ms":0.42}
//
// What goes into a line is chosen here, field by field: a request's operation (already
// reduced to a known name), status, latency, request id and refusal name; never a body, a
// header, a ticket, a password or a code. Every text value is escaped (control characters,
// quotes, bytes outside ASCII), so a hostile value cannot end a line or forge a field.
// Thread-safe.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace server::monitor {

enum class LogFormat { Json, Text };
enum class LogLevel { Info, Warning, Error };

// Reads "json" or "text"; throws std::invalid_argument otherwise.
LogFormat ParseLogFormat(std::string_view name);

// One answered request, as the HTTP front reports it.
struct RequestRecord {
    std::string_view operation;  // a label of ServiceMetrics::OperationLabel
    int status = 0;
    double seconds = 0;
    std::string_view requestId;
    std::string_view error;  // the refusal's error name; empty on success
};

class ServerLog {
public:
    // Takes whole lines, newline included.
    using Sink = std::function<void(std::string_view line)>;
    using Field = std::pair<std::string_view, std::string_view>;

    // The default sink writes to standard error.
    explicit ServerLog(LogFormat format, Sink sink = {});

    void Request(const RequestRecord& record) const;
    // Any other event: a short fixed message and text fields.
    void Write(LogLevel level, std::string_view message,
               std::initializer_list<Field> fields = {}) const;

    LogFormat Format() const { return format_; }

private:
    LogFormat format_;
    Sink sink_;
};

}  // namespace server::monitor
