#pragma once
// A multicast event: handlers run synchronously, in subscription order, inside `Raise`.
// Subscribing returns a token; unsubscribing takes it. Both are safe from inside a handler:
// a handler removed during a raise is not called afterwards in that raise, and a handler
// added during a raise is first called by the next raise. The event owns copies of its
// handlers; it does not own anything the handlers capture.
//
// A component that listens keeps a `ScopedSubscription` instead of a bare token: the
// subscription ends when the holder is destroyed (or when the holder resets it, in OnDisable
// for a listener that stops while disabled), and a holder that outlives the event is safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;
inline constexpr EventToken kNoEventToken = 0;

template <typename... Args>
class ScopedSubscription;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same handlers and tokens; scoped subscriptions stay with the original.
    Event(const Event& other)
        : entries_(other.entries_), nextToken_(other.nextToken_), raiseDepth_(0) {}
    Event& operator=(const Event& other) {
        entries_ = other.entries_;
        nextToken_ = other.nextToken_;
        return *this;
    }
    ~Event() {
        if (alive_) {
            *alive_ = false;
        }
    }

    // Reads true for as long as this event exists (scoped subscriptions check it).
    std::shared_ptr<const bool> Liveness() {
        if (!alive_) {
            alive_ = std::make_shared<bool>(true);
        }
        return alive_;
    }

    EventToken Subscribe(Handler handler) {
        EventToken token = nextToken_++;
        entries_.push_back(Entry{token, std::move(handler), false, false});
        return token;
    }

    // A handler that ends its own subscription as it is first called. The token still ends it
    // beforehand.
    EventToken SubscribeOnce(Handler handler) {
        EventToken token = nextToken_++;
        entries_.push_back(Entry{token, std::move(handler), false, true});
        return token;
    }

    // The same, held by the returned subscription, which ends it when it goes.
    [[nodiscard]] ScopedSubscription<Args...> SubscribeScoped(Handler handler);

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
            if (entries_[i].once) {
                entries_[i].removed = true;
            }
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
        bool once;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }

    std::vector<Entry> entries_;
    EventToken nextToken_ = 1;
    int raiseDepth_ = 0;
    std::shared_ptr<bool> alive_;  // made on first use by a scoped subscription
};

// Holds one subscription and ends it when destroyed or reset; assigning another subscription
// ends the one held. When the event is destroyed first, the holder simply lets go.
template <typename... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event), alive_(event.Liveness()), token_(event.Subscribe(std::move(handler))) {}
    ~ScopedSubscription() { Reset(); }
    ScopedSubscription(ScopedSubscription&& other) noexcept
        : event_(std::exchange(other.event_, nullptr)),
          alive_(std::move(other.alive_)),
          token_(std::exchange(other.token_, kNoEventToken)) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::exchange(other.event_, nullptr);
            alive_ = std::move(other.alive_);
            token_ = std::exchange(other.token_, kNoEventToken);
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;

    void Reset() {
        if (event_ != nullptr && alive_ && *alive_) {
            event_->Unsubscribe(token_);
        }
        event_ = nullptr;
        alive_.reset();
        token_ = kNoEventToken;
    }
    // Whether a subscription is held (the event may have gone since).
    bool active() const { return event_ != nullptr; }

private:
    Event<Args...>* event_ = nullptr;
    std::shared_ptr<const bool> alive_;
    EventToken token_ = kNoEventToken;
};

template <typename... Args>
ScopedSubscription<Args...> Event<Args...>::SubscribeScoped(Handler handler) {
    return ScopedSubscription<Args...>(*this, std::move(handler));
}

}  // namespace engine
