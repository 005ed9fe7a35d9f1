/*
 * Counts amounts per key and fixed time window in process memory, so the counts end with the
 * store. Adding goes through `Current`, which finds or restarts the slot for the window holding
 * `now`; reading looks the slot up without creating one. The public calls take the one mutex, and
 * `Current` relies on its being held.
 */
#include <mutex>
#include <unordered_map>

#include "server/limits/CounterStore.h"

namespace server::limits {
namespace {

class MemoryCounterStore final : public CounterStore {
public:
    std::int64_t Add(const std::string& key, std::int64_t windowSeconds, std::int64_t now,
                     std::int64_t amount) override {
        std::lock_guard lock(mutex_);
        Slot& slot = Current(key, windowSeconds, now);
        slot.count += amount;
        return slot.count;
    }

    std::int64_t Count(const std::string& key, std::int64_t windowSeconds,
                       std::int64_t now) override {
        std::lock_guard lock(mutex_);
        auto found = slots_.find(SlotKey(key, windowSeconds));
        // A slot left from an earlier window reads as zero; it is restarted only by the next
        // `Add`.
        if (found == slots_.end() || found->second.windowStart != WindowStart(windowSeconds, now)) {
            return 0;
        }
        return found->second.count;
    }

    void Clear(const std::string& key, std::int64_t windowSeconds) override {
        std::lock_guard lock(mutex_);
        slots_.erase(SlotKey(key, windowSeconds));
    }

private:
    struct Slot {
        std::int64_t windowSeconds = 0;
        std::int64_t windowStart = 0;
        std::int64_t count = 0;
    };

    static std::int64_t WindowStart(std::int64_t windowSeconds, std::int64_t now) {
        // The second remainder keeps negative times right: with a window of 60, 125 gives 120 and
        // -5 gives -60. `windowSeconds` must be positive.
        return now - ((now % windowSeconds) + windowSeconds) % windowSeconds;
    }
    static std::string SlotKey(const std::string& key, std::int64_t windowSeconds) {
        return std::to_string(windowSeconds) + '\n' + key;
    }

    Slot& Current(const std::string& key, std::int64_t windowSeconds, std::int64_t now) {
        const std::int64_t start = WindowStart(windowSeconds, now);
        if (now - lastSweep_ >= SWEEP_SECONDS) {
            lastSweep_ = now;
            // Drops ended windows of whatever length, so keys no longer used do not pile up: start
            // 120 with length 60 goes from 180 on.
            std::erase_if(slots_, [&](const auto& entry) {
                return entry.second.windowStart + entry.second.windowSeconds <= now;
            });
        }
        Slot& slot = slots_[SlotKey(key, windowSeconds)];
        // A slot just made by `[]` has `windowSeconds` 0. The start alone would not show it as new
        // when the window begins at 0.
        if (slot.windowSeconds == 0 || slot.windowStart != start) {
            slot = Slot{windowSeconds, start, 0};
        }
        return slot;
    }

    static constexpr std::int64_t SWEEP_SECONDS = 60;
    std::mutex mutex_;
    std::unordered_map<std::string, Slot> slots_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace

std::unique_ptr<CounterStore> NewMemoryCounterStore() {
    return std::make_unique<MemoryCounterStore>();
}

}  // namespace server::limits
