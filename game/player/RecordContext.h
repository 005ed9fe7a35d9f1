#pragma once
// What the player's record asks of the game around it, so that the record depends on nothing
// above it: the backend's clock, the game variables, saving the record, the stored
// preferences, the balance announcements and the backend's player events. The game manager
// provides it while it lives (game/core/GameManager.cpp). With none in place (a record read or
// built alone, by a tool or a test) the clock reads -1, the variables are the defaults, and
// saves, announcements and events go nowhere.
// Main thread only.

#include <cstdint>

#include "game/content/Enumerations.h"
#include "game/content/EventData.h"

struct GameVariables;
namespace engine {
class PreferenceStore;
}

class RecordContext {
public:
    virtual ~RecordContext() = default;

    // The backend's clock, UTC Unix seconds; -1 before it is known.
    virtual std::int64_t BackendUnixTime() const = 0;
    virtual const GameVariables& Variables() const = 0;
    // Writes the record where it is kept (the preference store, then the cloud).
    virtual void SaveRecord() = 0;
    virtual engine::PreferenceStore* Preferences() const = 0;
    // A balance of the inventory changed to `balance`.
    virtual void BalanceChanged(Enumerations::ResourceType resource, std::int32_t balance) = 0;
    // A player event for the backend's event log.
    virtual void ReportPlayerEvent(Enumerations::CustomEventEnum event, const EventData& data) = 0;

    // The context in place, or nullptr.
    static RecordContext* Current();
    // Puts `context` in place (nullptr: none); a context taking itself away passes itself.
    static void Install(RecordContext* context);
    static void Uninstall(const RecordContext* context);

    // The pieces of the context the record reads, with their fallbacks when there is none.
    static std::int64_t Now();
    static const GameVariables& Vars();
    static void Save();
};
