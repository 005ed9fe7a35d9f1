#pragma once
// The events the game has sent, as the driver's `events` command reads them: each with a
// kind ("analytics" for the engine's analytics, "player" for backend player events, "url" for
// the web addresses a headless or driven run was asked to open), a name and its data as a JSON
// object text. The game's analytics and backend layers record into one EventLog as they send.
// The log holds the newest `capacity` events (the analytics log in the data folder is where
// every analytics event is kept for good), numbered from 0 in the order recorded, so a reader
// that asks from where it left off never sees an event twice and can tell how many it missed.
// Thread-safe: a backend worker may record.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/IndexedWindow.h"

namespace engine::driver {

struct LoggedEvent {
    std::string kind;
    std::string name;
    std::string dataJson = "{}";
};

class EventLog {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 1000;

    explicit EventLog(std::size_t capacity = DEFAULT_CAPACITY) : events_(capacity) {}
    void Record(LoggedEvent event);
    // Events from index `since` on that are still held, the index to ask for next time, and
    // how many asked for were already dropped.
    std::vector<LoggedEvent> Since(std::size_t since, std::size_t* next,
                                   std::size_t* missed = nullptr) const;
    // How many events were recorded in all.
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    IndexedWindow<LoggedEvent> events_;
};

}  // namespace engine::driver
