#pragma once
// What entering each turn state does to the board: input blockers, camera touch, the roll
// button, the dice camera, the token camera and the start of the walk (PLAYERMOVE), the jail
// option at IDLE. The state machine (GameStateManager) only changes and announces the state;
// this component, beside the board travel it is wired to, acts on every entry while it exists.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/GameStateManager.h"

class GameBoards;

class BoardStateEntry : public engine::Component {
public:
    // Wiring: the board travel whose objects and services each entry sets up.
    void SetBoards(GameBoards& boards) { boards_ = engine::Handle<GameBoards>(&boards); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEnter(Enumerations::GameState state);

    engine::Handle<GameBoards> boards_;
    engine::ScopedSubscription<Enumerations::GameState> entryToken_;
};
