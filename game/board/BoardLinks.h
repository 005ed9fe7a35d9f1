#pragma once
// The board's two outside services that are wired later: the game's event reports (the
// engine's analytics and the backend's player events) and the backend's server functions.
// Tiles, dice, token and boards call them through GameBoards; implementations are owned by
// whoever builds the scene.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/content/Enumerations.h"
#include "game/content/EventData.h"

class GameReports {
public:
    virtual ~GameReports() = default;
    // The engine's analytics: a custom event under the event's lower-case name.
    virtual void TrackCustomEvent(Enumerations::CustomEventEnum ev, const EventData& data) = 0;
    // The backend's player event log, under the event's backend name.
    virtual void TrackCustomPFEvent(Enumerations::CustomEventEnum ev, const EventData& data) = 0;
};

class TileBackend {
public:
    using OnResult = std::function<void(const std::string& resultJson)>;
    using OnError = std::function<void(const std::string& message)>;
    virtual ~TileBackend() = default;
    // Runs a named server function with a JSON argument; exactly one callback runs, later.
    virtual void ExecuteFunction(const std::string& functionName, const std::string& argumentJson,
                                 OnResult onResult, OnError onError) = 0;
};
