#pragma once
// A multicast event: handlers run synchronously, in subscription order, inside `Raise`.
// Subscribing returns a token; unsubscribing takes it. Both are safe from inside a handler:
// a handler removed during a raise is not called afterwards in that raise, and a handler
// added during a raise is first called by the next raise. The event owns copies of its
// handlers; it does not own anything the handlers capture.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;
inline constexpr EventToken kNoEventToken = 0;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = nextToken_++;
        entries_.push_back(Entry{token, std::move(handler), false});
        return token;
    }

    // Returns whether the token named a live subscription.
    bool Unsubscribe(EventToken token) {
        for (auto& entry : entries_) {
            if (entry.token == token && !entry.removed) {
                entry.removed = true;
                if (raiseDepth_ == 0) {
                    Compact();
                }
                return true;
            }
        }
        return false;
    }

    bool HasSubscribers() const {
        for (const auto& entry : entries_) {
            if (!entry.removed) {
                return true;
            }
        }
        return false;
    }

    std::size_t SubscriberCount() const {
        std::size_t count = 0;
        for (const auto& entry : entries_) {
            count += entry.removed ? 0 : 1;
        }
        return count;
    }

    void Raise(Args... args) {
        ++raiseDepth_;
        // Only handlers present when the raise began take part; the vector may grow meanwhile,
        // so entries are addressed by index and handlers are copied before they run.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) {
                continue;
            }
            Handler handler = entries_[i].handler;
            handler(args...);
        }
        if (--raiseDepth_ == 0) {
            Compact();
        }
    }

    void Clear() {
        for (auto& entry : entries_) {
            entry.removed = true;
        }
        if (raiseDepth_ == 0) {
            Compact();
        }
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        bool removed;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }

    std::vector<Entry> entries_;
    EventToken nextToken_ = 1;
    int raiseDepth_ = 0;
};

// Holds one subscription and ends it when destroyed. The event must outlive the holder.
template <typename... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event), token_(event.Subscribe(std::move(handler))) {}
    ~ScopedSubscription() { Reset(); }
    ScopedSubscription(ScopedSubscription&& other) noexcept
        : event_(std::exchange(other.event_, nullptr)),
          token_(std::exchange(other.token_, kNoEventToken)) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::exchange(other.event_, nullptr);
            token_ = std::exchange(other.token_, kNoEventToken);
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;

    void Reset() {
        if (event_ != nullptr) {
            event_->Unsubscribe(token_);
            event_ = nullptr;
            token_ = kNoEventToken;
        }
    }

private:
    Event<Args...>* event_ = nullptr;
    EventToken token_ = kNoEventToken;
};

}  // namespace engine
