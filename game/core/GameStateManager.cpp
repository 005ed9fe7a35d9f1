/*
 * Changes the game's turn state and tells the subscribers. The state itself lives in the game
 * manager; GoToState writes it there and raises onEnterState, to which a logging handler is
 * attached once.
 */
#include "game/core/GameStateManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/core/GameManager.h"

using Enumerations::GameState;

engine::Handle<GameStateManager> GameStateManager::instance;
GameStateManager::OnEnterState GameStateManager::onEnterState;

void GameStateManager::Awake() {
    // The first one stays the instance; a later one is kept but not published.
    if (!instance) {
        instance = this;
    }
    InstallHandler();
}

void GameStateManager::InstallHandler() {
    // The event is static, so a second subscription would log a state twice. GoToState calls this
    // too and thus works before an Awake has run.
    static bool installed = false;
    if (!installed) {
        installed = true;
        onEnterState.Subscribe(&GameStateManager::OnEnter);
    }
}

void GameStateManager::GoToState(GameState state) {
    InstallHandler();
    GameManager* manager = GameManager::instance.Get();
    if (manager == nullptr) {
        throw std::logic_error("GoToState: there is no game manager");
    }
    if (manager->currentState == state) {
        return;
    }
    // Stored before the event is raised, so a subscriber reading currentState sees the new state,
    // and its request for that same state returns above without another event.
    manager->currentState = state;
    onEnterState.Raise(state);
}

void GameStateManager::GoToState(std::int32_t stateInt) {
    GoToState(static_cast<GameState>(stateInt));
}

const char* GameStateManager::StateName(GameState state) {
    switch (state) {
        case GameState::IDLE:
            return "IDLE";
        case GameState::DICE:
            return "DICE";
        case GameState::PLAYERMOVE:
            return "PLAYERMOVE";
        case GameState::PASSBY:
            return "PASSBY";
        case GameState::LANDING:
            return "LANDING";
        case GameState::CONTENT:
            return "CONTENT";
        case GameState::UI:
            return "UI";
        case GameState::TUTORIAL:
            return "TUTORIAL";
    }
    return "";
}

void GameStateManager::OnEnter(GameState state) {
    const char* name = StateName(state);
    engine::Log::Info(std::string("onEnterState ") +
                      (*name != '\0' ? name : std::to_string(static_cast<int>(state))));
}
