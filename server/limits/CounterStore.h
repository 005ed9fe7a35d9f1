#pragma once
// Counters of recent attempts (sign-ins, registrations, recovery mails, player events, ...),
// counted in fixed windows: a counter named `key` with a window of W seconds counts what
// happened since the last multiple of W. The rate limits of the service read and raise them.
// They are kept in the service's database, not in a process, so that any number of server
// processes on one database count against the same limits. Implementations are thread-safe.

#include <cstdint>
#include <memory>
#include <string>

namespace server::store {
class Store;
}  // namespace server::store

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

// The counters in the store's database (its `rate_counters`); housekeeping removes the windows
// that ended. Every call is one statement or transaction of its own, so the limits never call
// it from inside a work of that store.
std::unique_ptr<CounterStore> NewStoreCounterStore(store::Store& store);

}  // namespace server::limits
