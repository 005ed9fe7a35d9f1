/*
 * Spends a roll, draws the faces and returns the step count at once, while a routine plays the
 * animation and later changes the game state. The caller therefore knows the total before the dice
 * have visibly settled. The routine reads the faces from the fields, so they are drawn before it
 * starts.
 */
#include "game/play/DiceController.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "game/board/GameBoards.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::GameState;
using Enumerations::ResourceType;

std::int32_t DiceController::RollDice() {
    if (!GameBoards::Manager().CheckResources(ResourceType::ROLL, 1)) {
        throw std::logic_error("You weren't supposed to be able to roll the dice!!");
    }
    PlayerData& record = GameBoards::Record();
    record.inventory().Decrement(ResourceType::ROLL);
    d1_currentFace = engine::Random::Shared().RangeInclusive(1, 6);
    const bool twoDice = record.cBrd == "main";
    // A zero second face keeps the sum right for one die: 1 to 6 steps on a partner board, 2 to 12
    // on the main one.
    d2_currentFace = twoDice ? engine::Random::Shared().RangeInclusive(1, 6) : 0;
    StartRoutine(AnimateDice(twoDice));
    return d1_currentFace + d2_currentFace;
}

void DiceController::PlaySound() {
    if (TileScreens* screens = GameBoards::Get().screens) {
        screens->PlaySound(soundDatabaseName, soundName);
    }
}

engine::Routine DiceController::AnimateDice(bool twoDice) {
    die1AnimState = "Dice_00" + std::to_string(d1_currentFace);
    PlaySound();
    if (twoDice) {
        die2AnimState = "Dice_00" + std::to_string(d2_currentFace);
        co_await engine::WaitSeconds(SECOND_SOUND_DELAY);
        PlaySound();
    }
    co_await engine::WaitSeconds(DICE_ANIM_TIME);
    GameStateManager::GoToState(GameState::PLAYERMOVE);
}
