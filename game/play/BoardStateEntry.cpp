/*
 * Turns each turn state the state machine enters into calls on the board's controls. Awake
 * subscribes OnEnter and keeps the token; OnDestroy drops it, so the callback, which holds this,
 * does not outlive the component. OnEnter resolves the board first and does nothing without one.
 * The cases act at once, except that PLAYERMOVE finishes in a callback after the camera tween.
 */
#include "game/play/BoardStateEntry.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/board/GameBoards.h"
#include "game/core/GameManager.h"
#include "game/play/BoardControls.h"
#include "game/play/PlayerController.h"
#include "game/player/PlayerData.h"

using Enumerations::GameState;

void BoardStateEntry::Awake() {
    entryToken_ =
        GameStateManager::onEnterState.SubscribeScoped([this](GameState state) { OnEnter(state); });
}

void BoardStateEntry::OnDestroy() {
    entryToken_.Reset();
}

void BoardStateEntry::OnEnter(GameState state) {
    GameBoards* boards = boards_.Get();
    if (boards == nullptr) {
        return;
    }
    // Set before the controls are checked, so the centre piece makes way for the dice even on a
    // board without controls.
    if (boards->centerPiece) {
        boards->centerPiece->SetActive(state != GameState::DICE);
    }
    BoardControls* controls = boards->controls;
    if (controls == nullptr) {
        return;
    }
    switch (state) {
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
        // The dice camera switched on here is switched off by the PLAYERMOVE case, not by IDLE.
        case GameState::DICE:
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(true);
            controls->HideRollDiceButton();
            controls->SetDiceCamActive(true);
            break;
        case GameState::PLAYERMOVE:
            controls->SetCameraTouchInput(false);
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(true);
            controls->SetDiceCamActive(false);
            // The handle is copied and resolved again when the tween ends: if the board no longer
            // resolves by then, player is null and the turn takes the same path as a board with no
            // player controller.
            controls->TweenToTokenCam([controls, wired = boards_] {
                controls->SetFollowingToken(true);
                GameBoards* live = wired.Get();
                PlayerController* player = live ? live->playerctl() : nullptr;
                try {
                    if (player == nullptr) {
                        throw std::logic_error("there is no player controller to move");
                    }
                    player->StartTokenMovement();
                } catch (const std::logic_error& error) {
                    // IDLE's case gives back touch, HUD, navigation and the roll button; without
                    // this a walk that cannot start would leave them blocked. Only
                    // std::logic_error is handled here.
                    controls->SetFollowingToken(false);
                    engine::Log::Error(error.what());
                    engine::Log::Info("updating state");
                    GameStateManager::GoToState(GameState::IDLE);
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
        case GameState::CONTENT:
        case GameState::UI:
            controls->SetCameraTouchInput(false);
            controls->BlockHudInput(true);
            controls->BlockNavigationInput(false);
            break;
    }
}
