/*
 * Carries out what a change of the turn's state means for the board scene. GoToState stores the
 * new state in the game manager, which holds it, and raises onEnterState; OnEnter handles that
 * event and sets cameras, input locks and the roll button through the board controls. PLAYERMOVE
 * also starts the token's movement once its camera tween is done, and returns to IDLE when that
 * throws a std::logic_error.
 */
#include "game/core/GameStateManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/board/GameBoards.h"
#include "game/core/GameManager.h"
#include "game/play/BoardControls.h"
#include "game/play/PlayerController.h"
#include "game/player/PlayerData.h"

using Enumerations::GameState;

engine::Handle<GameStateManager> GameStateManager::instance;
GameStateManager::OnEnterState GameStateManager::onEnterState;

void GameStateManager::Awake() {
    // The first one awake becomes the instance; a later one leaves it unchanged.
    if (!instance) {
        instance = this;
    }
    InstallHandler();
}

// The flag lasts for the whole run, so OnEnter is subscribed once however many managers wake. A
// second subscription would run every state's effects twice, including the start of the token's
// movement.
void GameStateManager::InstallHandler() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        onEnterState.Subscribe(&GameStateManager::OnEnter);
    }
}

void GameStateManager::GoToState(GameState state) {
    // Installing here as well lets state changes take effect even before a GameStateManager has
    // woken.
    InstallHandler();
    GameManager* manager = GameManager::instance.Get();
    if (manager == nullptr) {
        throw std::logic_error("GoToState: there is no game manager");
    }
    // Entering the current state again raises no event. The game manager starts in IDLE, so a
    // first GoToState(IDLE) has no effects.
    if (manager->currentState == state) {
        return;
    }
    // Stored before the event, so a handler that reads the state or calls GoToState again already
    // works from the new one.
    manager->currentState = state;
    onEnterState.Raise(state);
}

// The number is not range-checked: 9 would be stored, logged as "onEnterState 9" and match no case
// in OnEnter.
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
    GameBoards* boards = GameBoards::instance.Get();
    if (boards == nullptr) {
        return;
    }
    // Hidden only while the dice are thrown; entering any other state shows it again.
    if (boards->centerPiece) {
        boards->centerPiece->SetActive(state != GameState::DICE);
    }
    BoardControls* controls = boards->controls;
    if (controls == nullptr) {
        return;
    }
    switch (state) {
        // Gives control back to the player by undoing the locks of the other states. Within this
        // handler it is the only state that brings the roll button back.
        case GameState::IDLE: {
            const GameManager* manager = GameManager::instance.Get();
            if (manager->currentPD && manager->currentPD->ij) {
                boards->DisplayInJailOption();
            }
            controls->SetCameraTouchInput(true);
            controls->SetFollowingToken(false);
            controls->BlockHudInput(false);
            controls->BlockNavigationInput(false);
            controls->SetTopBarMainGame();
            controls->ShowRollDiceButton();
            break;
        }
        case GameState::DICE:
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(true);
            controls->HideRollDiceButton();
            // The dice camera stays on until PLAYERMOVE is entered, which turns it off.
            controls->SetDiceCamActive(true);
            break;
        case GameState::PLAYERMOVE:
            controls->SetCameraTouchInput(false);
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(true);
            controls->SetDiceCamActive(false);
            // Movement starts only when the tween reports its end, so the token does not leave
            // before the camera has reached it.
            controls->TweenToTokenCam([controls] {
                controls->SetFollowingToken(true);
                // The boards are looked up again because the callback can run later than this
                // handler, when the earlier pointer may no longer hold.
                GameBoards* live = GameBoards::instance.Get();
                PlayerController* player = live ? live->playerctl() : nullptr;
                try {
                    if (player == nullptr) {
                        throw std::logic_error("there is no player controller to move");
                    }
                    player->StartTokenMovement();
                } catch (const std::logic_error& error) {
                    controls->SetFollowingToken(false);
                    engine::Log::Error(error.what());
                    engine::Log::Info("updating state");
                    // Without this return the turn would stay in PLAYERMOVE with input blocked.
                    // The stored state is PLAYERMOVE by now, so the change to IDLE is not skipped
                    // as a repeat.
                    GoToState(GameState::IDLE);
                }
            });
            break;
        case GameState::PASSBY:
        case GameState::LANDING:
        case GameState::TUTORIAL:
            controls->SetCameraTouchInput(false);
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(true);
            break;
        // Unlike the states above, navigation stays open here, while the HUD and camera touch
        // remain locked.
        case GameState::CONTENT:
        case GameState::UI:
            controls->SetCameraTouchInput(false);
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(false);
            break;
    }
}
