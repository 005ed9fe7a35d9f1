#pragma once
// The turn's state machine. The state itself lives in GameManager::currentState; GoToState is
// the only way to change it and, on every change, raises `onEnterState`: its first handler
// logs the entry, and the board scene's game/play BoardStateEntry sets up the board for the
// new state (input blockers, camera touch, roll button, dice camera, the token camera and the
// start of the walk). The first GameStateManager created becomes `instance`.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/content/Enumerations.h"

class GameStateManager : public engine::Component {
public:
    using OnEnterState = engine::Event<Enumerations::GameState>;

    static engine::Handle<GameStateManager> instance;
    // Raised on every change of state; the logging handler is installed on first use.
    static OnEnterState onEnterState;

    // Ignored when `state` is the current state; otherwise stores it and runs the handler.
    static void GoToState(Enumerations::GameState state);
    static void GoToState(std::int32_t stateInt);

    static const char* StateName(Enumerations::GameState state);

protected:
    void Awake() override;

private:
    static void InstallHandler();
    static void OnEnter(Enumerations::GameState state);
};
