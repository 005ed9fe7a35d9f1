#pragma once
// The one log facade of the engine and the game. Lines are kept verbatim: what a caller writes
// is what every sink receives, up to `MAX_LINE_BYTES`; a longer line (a hostile payload quoted
// in an error, say) keeps its start and ends with how many bytes were cut. Sinks are owned by the
// facade; `Log::AddSink` hands one over and returns a token that removes it again. Thread-safe: any
// thread may log.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IndexedWindow.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Receives every line at or above the facade's minimum level.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Writes "[level] text" to standard error.
class StderrSink final : public LogSink {
public:
    void Write(const LogLine& line) override;
};

// Keeps the lines in memory, in order, for tests and for the automation driver: every line
// by default, or only the newest `capacity` (a long-running game's driver), numbered from 0
// for `LinesSince` whatever was dropped.
class CapturingSink final : public LogSink {
public:
    explicit CapturingSink(std::size_t capacity = 0) : lines_(capacity) {}
    void Write(const LogLine& line) override;
    // The lines held, oldest first.
    std::vector<LogLine> Lines() const;
    // Lines from index `since` on that are still held, the index to ask for next time, and
    // how many asked for were already dropped.
    std::vector<LogLine> LinesSince(std::size_t since, std::size_t* next,
                                    std::size_t* missed = nullptr) const;
    bool Contains(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    // Drops the lines held; the numbering goes on.
    void Clear();

private:
    mutable std::mutex mutex_;
    IndexedWindow<LogLine> lines_;
};

class Log {
public:
    static constexpr std::size_t MAX_LINE_BYTES = 4096;
    using SinkToken = std::size_t;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Hands `sink` to the facade. The sink stays alive while any log call may reach it.
    static SinkToken AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(SinkToken token);
    // Stderr output is on by default; tests and the driver may turn it off.
    static void SetStderrEnabled(bool enabled);
    static void SetMinimumLevel(LogLevel level);
};

// Adds a capturing sink for the lifetime of the object; handy in tests.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CapturingSink& Sink() { return *sink_; }

private:
    std::shared_ptr<CapturingSink> sink_;
    Log::SinkToken token_;
};

}  // namespace engine
