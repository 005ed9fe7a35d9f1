/*
 * Spends a roll, picks the faces and runs the throw as a routine. RollDice returns the steps
 * without waiting for the animation, while AnimateDice goes on for seconds and then enters
 * PLAYERMOVE, so the caller has the number before the walk begins.
 */
#include "game/play/DiceController.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/board/GameBoards.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::GameState;
using Enumerations::ResourceType;

std::int32_t DiceController::RollDice() {
    // Checked before anything changes, so a refused roll takes no stock and leaves the faces as
    // they were.
    if (!GameBoards::Manager().CheckResources(ResourceType::ROLL, 1)) {
        throw std::logic_error("You weren't supposed to be able to roll the dice!!");
    }
    PlayerData& record = GameBoards::Record();
    record.inventory().Decrement(ResourceType::ROLL);
    d1_currentFace = engine::Random::Shared().RangeInclusive(1, 6);
    const bool twoDice = record.cBrd == "main";
    // Zero keeps the sum right for one die: 1 to 6 steps there, 2 to 12 with two. Both faces must
    // be set before AnimateDice starts, since it builds the state names from them.
    d2_currentFace = twoDice ? engine::Random::Shared().RangeInclusive(1, 6) : 0;
    StartRoutine(AnimateDice(twoDice));
    return d1_currentFace + d2_currentFace;
}

void DiceController::PlaySound() {
    if (TileScreens* screens = GameBoards::Get().screens) {
        screens->PlaySound(soundDatabaseName, soundName);
    }
}

void DiceController::PlayDie(engine::GameObject* die, const std::string& state, float lane) {
    if (die == nullptr) {
        return;
    }
    die->SetActive(true);
    die->transform().SetLocalPosition({lane, 0, 0});
    if (auto* animator = die->GetComponent<engine::Animator>()) {
        animator->Play(state);
    }
}

engine::Routine DiceController::AnimateDice(bool twoDice) {
    die1AnimState = "Dice_00" + std::to_string(d1_currentFace);
    PlayDie(die1.Get(), die1AnimState, twoDice ? -LANE_OFFSET : 0.0f);
    // The second die may still be active from an earlier roll on the main board.
    if (!twoDice && die2) {
        die2->SetActive(false);
    }
    PlaySound();
    if (twoDice) {
        die2AnimState = "Dice_00" + std::to_string(d2_currentFace);
        PlayDie(die2.Get(), die2AnimState, LANE_OFFSET);
        co_await engine::WaitSeconds(SECOND_SOUND_DELAY);
        PlaySound();
    }
    co_await engine::WaitSeconds(DICE_ANIM_TIME);
    GameStateManager::GoToState(GameState::PLAYERMOVE);
}
