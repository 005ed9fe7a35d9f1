/*
 * Appends events under a mutex and hands out copies, so a reader's result stays unaffected by
 * later recording.
 */
#include "engine/driver/EventLog.h"

#include <utility>

namespace engine::driver {

void EventLog::Record(LoggedEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<LoggedEvent> EventLog::Since(std::size_t since, std::size_t* next) const {
    std::lock_guard lock(mutex_);
    std::vector<LoggedEvent> out;
    // With 5 events, since 3 copies entries 3 and 4; 5 or more copies none.
    for (std::size_t i = since; i < events_.size(); ++i) {
        out.push_back(events_[i]);
    }
    if (next != nullptr) {
        *next = events_.size();
    }
    return out;
}

std::size_t EventLog::size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

}  // namespace engine::driver
