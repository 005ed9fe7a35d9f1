#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

Json DataToJson(const AnalyticsData& data) {
    Json object = Json::object();
    for (const auto& entry : data) {
        std::visit([&object, &entry](const auto& v) { object[entry.first] = v; }, entry.second);
    }
    return object;
}

// One log line back to an event; nullopt when it is not a line this service writes.
std::optional<AnalyticsEvent> ParseLine(std::string_view line) {
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
    // below. Each field is checked with contains before it is read, because a const lookup of a
    // missing key is not allowed.
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("time") || !j["time"].is_number_integer() ||
        !j.contains("name") || !j["name"].is_string() || !j.contains("data") ||
        !j["data"].is_object()) {
        return std::nullopt;
    }
    AnalyticsEvent event;
    event.timeMs = j["time"].get<std::int64_t>();
    event.name = j["name"].get<std::string>();
    for (const auto& [key, value] : j["data"].items()) {
        if (value.is_boolean()) {
            event.data.emplace_back(key, value.get<bool>());
        } else if (value.is_number_integer()) {
            event.data.emplace_back(key, value.get<std::int64_t>());
        } else if (value.is_string()) {
            event.data.emplace_back(key, value.get<std::string>());
        } else {
            // One value of another type rejects the whole event, not just its key.
            return std::nullopt;
        }
    }
    return event;
}

// Reads errno, so it must be called before anything else can change it.
std::runtime_error FileError(const std::string& what, const std::filesystem::path& file) {
    return std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

}  // namespace

Analytics::Analytics(const std::filesystem::path& file, const Clock& clock,
                     driver::EventLog* events)
    : file_(file), clock_(clock), eventLog_(events) {
    // O_APPEND puts every write at the end of the file, whatever was read before. The mode 0600
    // gives a newly created log to its owner alone.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw FileError("cannot open the analytics log", file_);
    }
    try {
        ReadExisting();
    } catch (...) {
        ::close(fd_);
        // The destructor doesn't run when a constructor throws, so the descriptor is closed here.
        throw;
    }
}

Analytics::Analytics(const DataFolder& folder, const Clock& clock, driver::EventLog* events)
    : Analytics(folder.File(LOG_FILE_NAME), clock, events) {}

Analytics::~Analytics() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

template <typename OnLine>
std::optional<Analytics::UnfinishedLine> Analytics::ReadLines(OnLine onLine) const {
    // Read in blocks; only the line being assembled is held, however long the log is.
    std::string line;
    off_t lineStart = 0;
    off_t offset = 0;
    std::size_t lineNumber = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError("cannot read the analytics log", file_);
        }
        if (n == 0) {
            break;
        }
        const std::string_view block(buffer, static_cast<std::size_t>(n));
        std::size_t from = 0;
        while (from < block.size()) {
            const std::size_t newline = block.find('\n', from);
            if (newline == std::string_view::npos) {
                line.append(block.substr(from));
                break;
            }
            line.append(block.substr(from, newline - from));
            ++lineNumber;
            onLine(std::string_view(line), lineNumber);
            line.clear();
            lineStart = offset + static_cast<off_t>(newline + 1);
            from = newline + 1;
        }
        offset += static_cast<off_t>(n);
    }
    if (offset > lineStart) {
        return UnfinishedLine{lineStart, lineNumber + 1};
    }
    return std::nullopt;
}

void Analytics::ReadExisting() {
    const std::optional<UnfinishedLine> unfinished =
        ReadLines([this](std::string_view line, std::size_t lineNumber) {
            if (ParseLine(line)) {
                ++count_;
            } else if (!line.empty()) {
                Log::Warning("analytics log " + file_.string() + ": skipping unreadable line " +
                             std::to_string(lineNumber));
            }
        });
    if (unfinished) {
        // A write that a crash cut short: drop it, so the next event starts a line of its own.
        Log::Warning("analytics log " + file_.string() + ": dropping the unfinished line " +
                     std::to_string(unfinished->lineNumber));
        if (::ftruncate(fd_, unfinished->start) != 0) {
            throw FileError("cannot repair the analytics log", file_);
        }
    }
}

void Analytics::AppendLine(const std::string& line) {
    // The size before writing is the point to cut back to if the line cannot be completed.
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        throw FileError("cannot write the analytics log", file_);
    }
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Saved because the ftruncate and the logging below may change errno, and FileError
            // should report the failed write.
            const int writeError = errno;
            // Take back a partial line so that the log stays one event per line.
            if (::ftruncate(fd_, info.st_size) != 0) {
                Log::Error("analytics log " + file_.string() + ": cannot take back a partial line");
            }
            errno = writeError;
            throw FileError("cannot write the analytics log", file_);
        }
        // A write may take only part of the line: after 60 of 100 bytes the loop offers the
        // remaining 40.
        written += static_cast<std::size_t>(n);
    }
}

void Analytics::CustomEvent(std::string_view name, const AnalyticsData& data) {
    AnalyticsEvent event{clock_.UtcMilliseconds(), std::string(name), data};
    const Json dataJson = DataToJson(data);
    const Json line{{"time", event.timeMs}, {"name", event.name}, {"data", dataJson}};
    AppendLine(line.dump() + "\n");
    ++count_;
    if (eventLog_ != nullptr) {
        eventLog_->Record({"analytics", std::string(name), dataJson.dump()});
    }
}

std::vector<AnalyticsEvent> Analytics::Since(std::size_t since, std::size_t* next) const {
    std::vector<AnalyticsEvent> out;
    std::size_t index = 0;
    ReadLines([&](std::string_view line, std::size_t) {
        if (std::optional<AnalyticsEvent> event = ParseLine(line)) {
            if (index >= since && index < count_) {
                out.push_back(std::move(*event));
            }
            ++index;
        }
    });
    if (next != nullptr) {
        *next = count_;
    }
    return out;
}

// Gives the same JSON text that CustomEvent passes to the event log.
std::string Analytics::DataJson(const AnalyticsData& data) {
    return DataToJson(data).dump();
}

}  // namespace engine
