/*
 * Filters, shortens and fans out log lines to standard error and to registered sinks. Info,
 * Warning and Error all go through Log::Write, which reads the settings and calls the sinks under
 * the mutex of one process-wide registry. A capturing sink has a second mutex of its own, so its
 * readers never need the registry's. Locks are taken registry first, then sink.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<Log::SinkToken, std::shared_ptr<LogSink>>> sinks;
    // Tokens count up from 1 and are not reused, so a stale token can't remove a later sink.
    Log::SinkToken nextToken = 1;
    bool stderrEnabled = true;
    LogLevel minimum = LogLevel::Info;
    StderrSink stderrSink;
};

Registry& TheRegistry() {
    // Built on first call, so code that logs during static initialisation still finds a working
    // registry.
    static Registry registry;
    return registry;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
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

void StderrSink::Write(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
}

void CapturingSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.Push(line);
}

std::vector<LogLine> CapturingSink::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.held().begin(), lines_.held().end()};
}

std::vector<LogLine> CapturingSink::LinesSince(std::size_t since, std::size_t* next,
                                               std::size_t* missed) const {
    // The copy, `next` and `missed` come from one locked step, so no line can slip in between
    // them.
    std::lock_guard lock(mutex_);
    return lines_.Since(since, next, missed);
}

// Searches only the lines still held; an empty fragment matches any line of that level.
bool CapturingSink::Contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_.held()) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CapturingSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_.held()) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void CapturingSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.Clear();
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (static_cast<int>(level) < static_cast<int>(registry.minimum)) {
        return;
    }
    std::size_t kept = std::min(text.size(), MAX_LINE_BYTES);
    // Cut between characters, never inside a UTF-8 sequence.
    while (kept < text.size() && kept > 0 &&
           (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
        // With 5000 bytes and a three-byte character starting at byte 4095, byte 4096 is a
        // continuation byte, so kept drops to 4095 and the suffix reports 905 bytes cut.
        --kept;
    }
    LogLine line{level, std::string(text.substr(0, kept))};
    if (kept < text.size()) {
        line.text += " ... (" + std::to_string(text.size() - kept) + " bytes cut)";
    }
    if (registry.stderrEnabled) {
        registry.stderrSink.Write(line);
    }
    // Sinks run with the registry mutex held, and it is not recursive: a sink's Write must not
    // call back into Log.
    for (auto& entry : registry.sinks) {
        entry.second->Write(line);
    }
}

Log::SinkToken Log::AddSink(std::shared_ptr<LogSink> sink) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    SinkToken token = registry.nextToken++;
    registry.sinks.emplace_back(token, std::move(sink));
    return token;
}

// Waits for a Write in progress, so the sink gets no lines after this returns. An unknown token
// does nothing.
void Log::RemoveSink(SinkToken token) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetStderrEnabled(bool enabled) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.stderrEnabled = enabled;
}

void Log::SetMinimumLevel(LogLevel level) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.minimum = level;
}

ScopedLogCapture::ScopedLogCapture()
    : sink_(std::make_shared<CapturingSink>()), token_(Log::AddSink(sink_)) {}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(token_);
}

}  // namespace engine
