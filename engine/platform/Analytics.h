#pragma once
// The engine's analytics service: named custom events with a map of key -> value, kept in a
// durable local log in the data folder. Each event is one JSON line,
//   {"time": <UTC ms of the engine clock>, "name": "roll_dice", "data": {"roll_result": 7}}
// appended and handed to the operating system as it is sent, so a crash of the program loses
// at most the line being written. Opening the log reads what earlier runs wrote; a line that
// does not parse (the torn end of a crashed write) is skipped with a warning, and a torn end
// is cut off before anything new is appended, so it never spoils the next event.
//
// Events are numbered from 0 in log order, earlier runs included; `Since` reads them back
// from the file, from an index. The service holds no event in memory, only their count, so
// a long session costs no memory however many events it sends. Events sent in this run are also
// recorded into the driver's event log (kind "analytics") when one is given. Not owned: the clock
// and the event log, which must outlive the service. Main thread only.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Clock;
class DataFolder;

namespace driver {
class EventLog;
}

using AnalyticsValue = std::variant<std::int64_t, bool, std::string>;
// Keys with their values, in the order sent.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::int64_t timeMs = 0;
    std::string name;
    AnalyticsData data;
};

class Analytics {
public:
    static constexpr const char* LOG_FILE_NAME = "analytics.jsonl";

    // Opens (creating if needed, owner-only) `file` and reads the events already in it.
    // Throws std::runtime_error naming the file when it cannot be opened or repaired.
    Analytics(const std::filesystem::path& file, const Clock& clock,
              driver::EventLog* events = nullptr);
    // Opens `analytics.jsonl` inside the data folder.
    Analytics(const DataFolder& folder, const Clock& clock, driver::EventLog* events = nullptr);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Appends the event to the log. Throws std::runtime_error when the line cannot be written
    // (disk full, I/O error); the event is then not counted.
    void CustomEvent(std::string_view name, const AnalyticsData& data = {});

    // Events from index `since` on, and the index to ask for next time.
    std::vector<AnalyticsEvent> Since(std::size_t since, std::size_t* next) const;
    std::size_t size() const { return count_; }
    const std::filesystem::path& file() const { return file_; }

    // The data as a JSON object text, keys in order (as the log and the driver show it).
    static std::string DataJson(const AnalyticsData& data);

private:
    void ReadExisting();
    struct UnfinishedLine {
        off_t start = 0;
        std::size_t lineNumber = 0;
    };
    // Calls `onLine(line, lineNumber)` for every finished line of the file; returns where an
    // unfinished last line begins, if there is one.
    template <typename OnLine>
    std::optional<UnfinishedLine> ReadLines(OnLine onLine) const;
    void AppendLine(const std::string& line);

    std::filesystem::path file_;
    const Clock& clock_;
    driver::EventLog* eventLog_;
    int fd_ = -1;
    std::size_t count_ = 0;
};

}  // namespace engine
