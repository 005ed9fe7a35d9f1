#pragma once
// Sends the game's event reports to their two destinations: custom events to the engine's
// analytics service under the event's lower-case name (ROLL_DICE as "roll_dice"), and player
// events to the backend's player event log under the event's backend name
// ("Roll_Dice_Event"). Every report is logged; a backend failure is logged with the service's
// error report and nothing else happens (no retry, nobody waits for an answer). Player events
// are also recorded into the driver's event log (kind "player") as they are sent.
//
// Wiring, filled by whoever builds the scene and owns all three: `analytics`, `client` and
// `events`; each may stay null, and its destination is then skipped. The board reaches the
// manager through GameBoards::reports. Main thread only.

#include <string>

#include "game/board/BoardLinks.h"
#include "game/content/Enumerations.h"

namespace engine {
class Analytics;
}
namespace engine::driver {
class EventLog;
}
namespace BackendComms {
class BackendClient;
}

class AnalyticsManager final : public GameReports {
public:
    // Wiring.
    engine::Analytics* analytics = nullptr;
    BackendComms::BackendClient* client = nullptr;
    engine::driver::EventLog* events = nullptr;

    void TrackCustomEvent(Enumerations::CustomEventEnum ev, const EventData& eventData) override;
    void TrackCustomEvent(Enumerations::CustomEventEnum ev);
    void TrackCustomPFEvent(Enumerations::CustomEventEnum ev, const EventData& eventData) override;
    void TrackCustomPFEvent(Enumerations::CustomEventEnum ev);

    // The engine name: the enumeration name in lower case (a value outside the enumeration
    // gives its number).
    static std::string EventToString(Enumerations::CustomEventEnum ev);
    // The backend name; "" for the kinds that have none and for values outside the
    // enumeration.
    static std::string EventToPFEventName(Enumerations::CustomEventEnum ev);
    // "Key = k, Value = v\n" per entry, as the log shows event data.
    static std::string DataLines(const EventData& eventData);
    // The data as a JSON object text, keys in order.
    static std::string DataJson(const EventData& eventData);
};
