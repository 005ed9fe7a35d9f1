/*
 * Passes the counting on to `store::Store` and holds no counts or lock of its own. `Add` and
 * `Count` build their window with the same helper, so an addition and a read within one window
 * name the same counter. `Clear` gives no time, only the key and the length.
 */
#include "server/store/Store.h"
#include "server/limits/CounterStore.h"

namespace server::limits {
namespace {

class StoreCounterStore final : public CounterStore {
public:
    explicit StoreCounterStore(store::Store& store) : store_(store) {}

    std::int64_t Add(const std::string& key, std::int64_t windowSeconds, std::int64_t now,
                     std::int64_t amount) override {
        return store_.AddToCounter(Window(key, windowSeconds, now), amount);
    }

    std::int64_t Count(const std::string& key, std::int64_t windowSeconds,
                       std::int64_t now) override {
        return store_.CounterValue(Window(key, windowSeconds, now));
    }

    void Clear(const std::string& key, std::int64_t windowSeconds) override {
        store_.ClearCounter(key, windowSeconds);
    }

private:
    static store::CounterWindow Window(const std::string& key, std::int64_t windowSeconds,
                                       std::int64_t now) {
        // Rounds down for negative times too: with a length of 3600, 7300 gives 7200 and -1 gives
        // -3600.
        const std::int64_t start = now - ((now % windowSeconds) + windowSeconds) % windowSeconds;
        return {key, windowSeconds, start};
    }

    store::Store& store_;
};

}  // namespace

std::unique_ptr<CounterStore> NewStoreCounterStore(store::Store& store) {
    return std::make_unique<StoreCounterStore>(store);
}

}  // namespace server::limits
