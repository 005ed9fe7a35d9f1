#pragma once
// Counters of recent attempts (sign-ins, registrations, recovery mails, player events, ...),
// counted in fixed windows: a counter named `key` with a window of W seconds counts what
// happened since the last multiple of W. The rate limits of the service read and raise them;
// where they are kept is the store's business. `MemoryCounterStore` keeps them in this
// process; a store shared by several server processes (a PostgreSQL table, say) implements
// the same interface so that every process counts against the same limits.
// Implementations are thread-safe.

#include <cstdint>
#include <memory>
#include <string>

namespace server::limits {

class CounterStore {
public:
    virtual ~CounterStore() = default;
    // Adds `amount` to the counter in the window that holds `now`; answers the new count.
    virtual std::int64_t Add(const std::string& key, std::int64_t windowSeconds, std::int64_t now,
                             std::int64_t amount) = 0;
    // The count in the window that holds `now`, without changing it.
    virtual std::int64_t Count(const std::string& key, std::int64_t windowSeconds,
                               std::int64_t now) = 0;
    // Sets the counter of that window length back to zero.
    virtual void Clear(const std::string& key, std::int64_t windowSeconds) = 0;
};

// Counters in memory. Windows that have ended are dropped as new ones open, so the memory
// held is bounded by the keys counted in the current windows.
std::unique_ptr<CounterStore> NewMemoryCounterStore();

}  // namespace server::limits
