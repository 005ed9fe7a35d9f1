/*
 * Deletes outdated rows in bounded batches, on the caller's thread or on a background one. A pass
 * handles sessions, then counters, then events, all measured against one reading of the clock. The
 * flag stopping_, shared under mutex_, is looked at both between batches and while the thread
 * waits, so a stop need not sit out an interval or a long pass. The destructor joins the thread,
 * which uses this object throughout.
 */
#include "server/Housekeeping.h"

#include <exception>
#include <utility>

namespace server {
namespace {

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Housekeeping::Housekeeping(store::Store& store, const Settings& settings)
    : store_(store),
      clock_(settings.clock ? settings.clock : SystemSeconds),
      eventRetentionSeconds_(settings.playerEventRetentionSeconds) {}

Housekeeping::~Housekeeping() {
    Stop();
}

HousekeepingPass Housekeeping::RunPass() {
    const std::int64_t now = clock_();
    HousekeepingPass pass;
    // Each step is its own write, committed with whatever saves are queued beside it.
    auto prune = [this](const std::function<std::int64_t(store::Transaction&)>& step) {
        std::int64_t total = 0;
        for (;;) {
            std::int64_t removed = 0;
            store_.Write([&](store::Transaction& tx) { removed = step(tx); });
            total += removed;
            // A short batch means nothing is left: 1200 rows go as 500, 500 and 200. Exactly 500
            // rows take a second write that removes none.
            if (removed < ROWS_PER_STEP) {
                return total;
            }
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return total;
            }
        }
    };
    pass.sessions = prune(
        [now](store::Transaction& tx) { return tx.DeleteExpiredSessions(now, ROWS_PER_STEP); });
    pass.counters =
        prune([now](store::Transaction& tx) { return tx.DeleteEndedCounters(now, ROWS_PER_STEP); });
    // A retention of zero or less keeps events for good.
    if (eventRetentionSeconds_ > 0) {
        const std::int64_t before = now - eventRetentionSeconds_;
        pass.events = prune([before](store::Transaction& tx) {
            return tx.DeleteEventsBefore(before, ROWS_PER_STEP);
        });
    }
    return pass;
}

void Housekeeping::Start(std::chrono::milliseconds interval,
                         std::function<void(const HousekeepingPass&)> onPass) {
    Stop();
    stopping_ = false;
    thread_ = std::thread([this, interval, onPass = std::move(onPass)] {
        std::unique_lock lock(mutex_);
        // The wait comes first, so the first pass runs one interval after Start.
        while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
            // Released for the pass because prune locks the same mutex, which is not recursive.
            lock.unlock();
            try {
                HousekeepingPass pass = RunPass();
                if (onPass) {
                    onPass(pass);
                }
            } catch (const std::exception&) {
                // The database was busy or failed; the rows wait for the next pass.
            }
            lock.lock();
        }
    });
}

void Housekeeping::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        // Set under the lock so that the thread cannot miss the change between testing the flag
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

}  // namespace server
