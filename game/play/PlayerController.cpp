/*
 * Runs the token's side of a turn, with rolling kept apart from walking. RollDiceAndTakeTurn
 * stores the roll in rollResult, enters the dice state and records the destination;
 * StartTokenMovement later spends that roll and clears it. Trips to jail and GO skip the dice and
 * share FastWalkTo, which turns a tile code into a number of steps. SetInJail keeps the player's
 * jail flag and the board's controls in step.
 */
#include "game/play/PlayerController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/Tile.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/play/BoardControls.h"
#include "game/play/DiceController.h"
#include "game/play/PlayerToken.h"
#include "game/player/PlayerData.h"

using Enumerations::CustomEventEnum;
using Enumerations::GameState;
using Enumerations::ResourceType;

void PlayerController::Start() {
    if (!token) {
        token = gameObject().GetComponent<PlayerToken>();
    }
}

// Looks the token up on demand, so it works before Start has run. It throws rather than return
// nothing, which lets callers use the result unchecked.
PlayerToken& PlayerController::Token() {
    if (!token) {
        token = gameObject().GetComponent<PlayerToken>();
    }
    if (!token) {
        throw std::logic_error("the player controller has no token");
    }
    return *token;
}

void PlayerController::RollDiceAndTakeTurn() {
    // Without a roll to spend the turn never begins, and the state returns to idle.
    if (!GameBoards::Manager().CheckResources(ResourceType::ROLL, 1)) {
        GameStateManager::GoToState(GameState::IDLE);
        return;
    }
    if (!dice) {
        throw std::logic_error("the player controller has no dice");
    }
    rollResult = dice->RollDice();
    GameBoards::Track(CustomEventEnum::ROLL_DICE, {{"roll_result", std::int64_t{rollResult}}});
    GameBoards::TrackPF(CustomEventEnum::ROLL_DICE);
    engine::Log::Info("updating state");
    GameStateManager::GoToState(GameState::DICE);
    // The record moves to the destination while the token still stands on its old tile. With no
    // destination tile the recorded location is left alone.
    if (Tile* destination = Token().GetTileAfterSteps(rollResult)) {
        GameBoards::Record().UpdateBoardLocation(destination->tileData.tileNo);
        // The roll was saved as taken before its destination was known; save the walk's end
        // too, so a game closed before anything else saves finds the token where it went.
        if (GameManager::instance) {
            GameManager::instance->WriteAndSaveToPP();
        }
    }
}

void PlayerController::StartTokenMovement() {
    engine::Log::Info(std::to_string(rollResult));
    if (rollResult <= 0) {
        engine::Log::Error("Y U NO ROLL BEFORE TRY TO MOVE");
    } else {
        // Clears the flag that an earlier FastWalkTo may have left set.
        Token().onTheWayToJail = false;
        Token().MoveToTile(rollResult, false);
    }
    // A roll is good for one walk: a second call without a new roll finds zero and only logs the
    // error.
    rollResult = 0;
}

void PlayerController::FastWalkTo(const std::string& code, bool logIt) {
    engine::GameObject* root = GameBoards::Get().GetActiveBoard();
    QuorvaleBoard* board = root != nullptr ? root->GetComponent<QuorvaleBoard>() : nullptr;
    const Tile* current = Token().currentTile.Get();
    if (board == nullptr || current == nullptr) {
        throw std::logic_error("the token stands on no board");
    }
    const TileData target =
        GameBoards::Manager().gameData().FindTileDataByCodeAndBoard(board->boardSlug, code);
    const std::int32_t currentNo = current->tileData.tileNo;
    if (logIt) {
        engine::Log::Info(std::to_string(currentNo) + " " + std::to_string(target.tileNo));
    }
    // The walk only goes forward, so a target with a lower number is reached by going round. A
    // square board shares its corners, giving 4 * side - 4 tiles: with a side of 11 that is 40,
    // and going from tile 35 to tile 10 takes -25 + 40 = 15 steps.
    std::int32_t steps = target.tileNo - currentNo;
    if (steps < 0) {
        steps += 4 * board->sideLength - 4;
    }
    GameBoards::Record().UpdateBoardLocation(target.tileNo);
    Token().onTheWayToJail = true;
    Token().MoveToTile(steps, true);
}

// Only starts the walk; the player's jail flag is set through SetInJail.
void PlayerController::MoveToJail() {
    engine::Log::Info("movetojail");
    FastWalkTo("J2", true);
}

void PlayerController::MoveToGO() {
    FastWalkTo("GO", false);
}

void PlayerController::SetInJail(bool isInJail) {
    PlayerData& record = GameBoards::Record();
    GameBoards& boards = GameBoards::Get();
    // Events and control changes happen only when the flag really changes, so repeating a call
    // does not track the same event twice.
    if (isInJail && !record.ij) {
        GameBoards::Track(CustomEventEnum::GOES_JAIL, {{"zone_slug", record.cBrd}});
    } else if (!isInJail && record.ij) {
        GameBoards::Track(CustomEventEnum::EXIT_JAIL, {{"zone_slug", record.cBrd}});
        if (boards.diceBtn) {
            boards.diceBtn->SetActive(true);
        }
        if (boards.jailUI) {
            boards.jailUI->SetActive(false);
        }
        if (boards.controls != nullptr) {
            boards.controls->UpdateHudView(record.inventory());
        }
    }
    // Written last, because both tests above compare the new value with the old one.
    record.ij = isInJail;
}

void PlayerController::SetTokenPosOnNewBoard(bool viaRandom) {
    engine::Log::Info("SetTokenPosOnNewBoard");
    engine::GameObject* root = GameBoards::Get().GetActiveBoard();
    // A missing or inactive board leaves the token where it is.
    if (root == nullptr || !root->activeSelf()) {
        return;
    }
    if (viaRandom) {
        Token().SetToOneTileAfterParking();
    } else {
        QuorvaleBoard* board = root->GetComponent<QuorvaleBoard>();
        Token().SetToPreviousPosition(board != nullptr ? board->boardSlug : std::string());
    }
}
