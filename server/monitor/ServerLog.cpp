/*
 * Formats log entries as JSON objects or as key=value text, one line per entry, and passes them to
 * a sink. Request and Write each build a local Line, add fields in order and hand over the
 * finished text in one call. The choice of format is confined to Line, so callers add fields the
 * same way for both.
 */
#include "server/monitor/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace server::monitor {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// UTC time in ISO form with milliseconds; 1500 ms after the epoch gives 1970-01-01T00:00:01.500Z.
// Seconds and milliseconds come from one clock reading, so they cannot disagree. gmtime_r fills a
// local struct, which keeps concurrent calls apart.
std::string Now() {
    auto now = std::chrono::system_clock::now();
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

// Printable ASCII stays; a quote and a backslash are escaped; control characters become
// \u00XX; bytes outside ASCII become '?', so the line is valid JSON whatever the value held.
void AppendJsonText(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // range checks below.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else if (byte >= 0x80) {
            out += '?';
        } else {
            out += c;
        }
    }
    out += '"';
}

// A bare word when it is one, else quoted with the same escapes as JSON.
void AppendPlainText(std::string& out, std::string_view text) {
    // An empty value is written as a pair of quotes, so that a key is not left with nothing after
    // it.
    bool bare = !text.empty();
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Spaces and equals signs separate fields, so a value such as a=b is quoted to keep it
        // from reading as another field.
        if (byte <= 0x20 || byte >= 0x7f || c == '"' || c == '=' || c == '\\') {
            bare = false;
            break;
        }
    }
    if (bare) {
        out += text;
    } else {
        AppendJsonText(out, text);
    }
}

// Builds one line in text_. The constructor writes time, level and message, fields follow, and
// Finish closes it.
class Line {
public:
    Line(LogFormat format, LogLevel level, std::string_view message) : format_(format) {
        if (format_ == LogFormat::Json) {
            text_ = "{\"time\":\"" + Now() + "\",\"level\":\"" + LevelName(level) + "\",\"msg\":";
            AppendJsonText(text_, message);
        } else {
            text_ = Now() + ' ' + LevelName(level) + ' ';
            AppendPlainText(text_, message);
        }
    }
    void Text(std::string_view key, std::string_view value) {
        Key(key);
        if (format_ == LogFormat::Json) {
            AppendJsonText(text_, value);
        } else {
            AppendPlainText(text_, value);
        }
    }
    // The digits go in unquoted and unchecked, so the caller must pass a valid JSON number.
    void Number(std::string_view key, std::string_view digits) {
        Key(key);
        text_ += digits;
    }
    std::string Finish() {
        text_ += format_ == LogFormat::Json ? "}\n" : "\n";
        // Moves the text out, so Finish is the last call on a Line.
        return std::move(text_);
    }

private:
    void Key(std::string_view key) {
        if (format_ == LogFormat::Json) {
            // A comma is right even for the first field, because the constructor has already
            // written the message.
            text_ += ',';
            AppendJsonText(text_, key);
            text_ += ':';
        } else {
            text_ += ' ';
            text_ += key;
            text_ += '=';
        }
    }
    LogFormat format_;
    std::string text_;
};

}  // namespace

// Matches exactly, in lower case; other names throw.
LogFormat ParseLogFormat(std::string_view name) {
    if (name == "json") {
        return LogFormat::Json;
    }
    if (name == "text") {
        return LogFormat::Text;
    }
    throw std::invalid_argument("the log format is json or text, not " + std::string(name));
}

ServerLog::ServerLog(LogFormat format, Sink sink) : format_(format), sink_(std::move(sink)) {
    if (!sink_) {
        // Used when no sink is given. Writing the line in one fwrite keeps lines from different
        // threads whole, since POSIX locks the stream per call.
        sink_ = [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); };
    }
}

void ServerLog::Request(const RequestRecord& record) const {
    // Only statuses from 500 up count as errors: 404 is logged as info, 503 as error.
    Line line(format_, record.status >= 500 ? LogLevel::Error : LogLevel::Info, "request");
    line.Text("request_id", record.requestId);
    line.Text("operation", record.operation);
    line.Number("status", std::to_string(record.status));
    char latency[32];
    // Seconds become milliseconds with three decimals: 0.0123456 gives 12.346.
    std::snprintf(latency, sizeof latency, "%.3f", record.seconds * 1000.0);
    line.Number("latency_ms", latency);
    if (!record.error.empty()) {
        line.Text("error", record.error);
    }
    sink_(line.Finish());
}

// Fields are written as text in the order given, so in JSON even a numeric value appears in
// quotes.
void ServerLog::Write(LogLevel level, std::string_view message,
                      std::initializer_list<Field> fields) const {
    Line line(format_, level, message);
    for (const auto& [key, value] : fields) {
        line.Text(key, value);
    }
    // The finished line is a temporary that ends with this statement, so a sink that holds on to a
    // view of it must copy the text.
    sink_(line.Finish());
}

}  // namespace server::monitor
