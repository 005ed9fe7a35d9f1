#pragma once
// The events the game has sent, as the driver's `events` command reads them: each with a
// kind ("analytics" for the engine's analytics, "player" for backend player events, "url" for
// the web addresses a headless or driven run was asked to open), a name and its data as a JSON
// object text. The game's analytics and backend layers record into
// one EventLog as they send; the log keeps every event in order. Thread-safe: a backend
// worker may record.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace engine::driver {

struct LoggedEvent {
    std::string kind;
    std::string name;
    std::string dataJson = "{}";
};

class EventLog {
public:
    void Record(LoggedEvent event);
    // Events from index `since` on, and the index to ask for next time.
    std::vector<LoggedEvent> Since(std::size_t since, std::size_t* next) const;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<LoggedEvent> events_;
};

}  // namespace engine::driver
