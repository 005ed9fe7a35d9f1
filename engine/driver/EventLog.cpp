/*
 * Keeps recorded events in an indexed window behind one mutex, so threads may record while another
 * reads; readers get their own vector, filled under the lock.
 */
#include "engine/driver/EventLog.h"

#include <utility>

namespace engine::driver {

void EventLog::Record(LoggedEvent event) {
    std::lock_guard lock(mutex_);
    events_.Push(std::move(event));
}

std::vector<LoggedEvent> EventLog::Since(std::size_t since, std::size_t* next,
                                         std::size_t* missed) const {
    std::lock_guard lock(mutex_);
    return events_.Since(since, next, missed);
}

std::size_t EventLog::size() const {
    std::lock_guard lock(mutex_);
    return events_.end();
}

}  // namespace engine::driver
