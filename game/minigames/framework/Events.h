#pragma once
// The minigame framework's event bus: events keyed by their type. A listener of event type T
// is a GenericDelegate<T> (takes a T, returns nothing); TriggerEvent<T> calls the listeners of T
// in the order they were added, synchronously; a listener that throws stops the rest of that
// trigger (the exception reaches the caller). Adding returns a token, and removing takes it
// (a std::function cannot be compared); when the last listener of T goes, T goes. Listeners may
// add and remove listeners while a trigger runs: a removed one is not called afterwards in it, a
// new one first runs at the next trigger.
//
// The bus is process-wide and keeps its listeners until they are removed; `Reset` forgets them
// all (tests, a new engine). Main thread only.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "engine/core/Event.h"

namespace framework {

template <typename T>
using GenericDelegate = std::function<void(T)>;

// Groups of event types.
class InitEvent {};
class MainEvent {};
class GameEvent {};
class GeneralEvent {
public:
    // Raised once the scene's services have all been initialised.
    struct AllServiceLoaded {};
};
using AllServiceLoaded = GeneralEvent::AllServiceLoaded;

class Events {
public:
    template <typename T>
    static engine::EventToken AddListener(GenericDelegate<T> callback) {
        auto& slot = Delegates()[std::type_index(typeid(T))];
        if (!slot.has_value()) {
            slot = std::make_shared<engine::Event<T>>();
        }
        return std::any_cast<std::shared_ptr<engine::Event<T>>&>(slot)->Subscribe(
            std::move(callback));
    }

    template <typename T>
    static void RemoveListener(engine::EventToken token) {
        auto& delegates = Delegates();
        const auto it = delegates.find(std::type_index(typeid(T)));
        if (it == delegates.end()) {
            return;
        }
        auto& event = std::any_cast<std::shared_ptr<engine::Event<T>>&>(it->second);
        event->Unsubscribe(token);
        if (!event->HasSubscribers()) {
            delegates.erase(it);
        }
    }

    template <typename T>
    static void TriggerEvent(const T& param) {
        auto& delegates = Delegates();
        const auto it = delegates.find(std::type_index(typeid(T)));
        if (it == delegates.end()) {
            return;
        }
        // Held for the trigger, so that a listener removing the last one is safe.
        std::shared_ptr<engine::Event<T>> event =
            std::any_cast<std::shared_ptr<engine::Event<T>>&>(it->second);
        event->Raise(param);
    }

    template <typename T>
    static bool HasListeners() {
        return Delegates().contains(std::type_index(typeid(T)));
    }

    static void Reset() { Delegates().clear(); }

private:
    static std::map<std::type_index, std::any>& Delegates() {
        static std::map<std::type_index, std::any> delegates;
        return delegates;
    }
};

// A listener that removes itself when it goes.
template <typename T>
class EventListener {
public:
    EventListener() = default;
    explicit EventListener(GenericDelegate<T> callback)
        : token_(Events::AddListener<T>(std::move(callback))) {}
    ~EventListener() { Reset(); }
    EventListener(EventListener&& other) noexcept
        : token_(std::exchange(other.token_, engine::kNoEventToken)) {}
    EventListener& operator=(EventListener&& other) noexcept {
        if (this != &other) {
            Reset();
            token_ = std::exchange(other.token_, engine::kNoEventToken);
        }
        return *this;
    }
    void Reset() {
        if (token_ != engine::kNoEventToken) {
            Events::RemoveListener<T>(std::exchange(token_, engine::kNoEventToken));
        }
    }

private:
    engine::EventToken token_ = engine::kNoEventToken;
};

}  // namespace framework
