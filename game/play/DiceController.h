#pragma once
// The dice: take one roll from the player's stock, throw one die on a partner board and two on
// the main board, play their animation and sound, and hand the turn to the token's walk by
// entering PLAYERMOVE once the animation is over (4.1 s after the roll on partner boards,
// 4.4 s on the main board). The dice live outside the boards, so travel does not stop them.
//
// Each die is an object with an Animator whose states "Dice_001" .. "Dice_006" throw its
// child "Cube" through the dice tray and bring it to rest with that face up (the tray is
// drawn through the dice camera, game/play/DiceView). Two dice roll side by side in their
// lanes; one die rolls in the middle.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/content/SoundNames.h"

class DiceController : public engine::Component {
public:
    static constexpr double DICE_ANIM_TIME = 4.1;
    static constexpr double SECOND_SOUND_DELAY = 0.3;

    engine::Handle<engine::GameObject> die1, die2;
    std::int32_t d1_currentFace = 0;
    std::int32_t d2_currentFace = 0;
    std::string soundDatabaseName = sound_names::EFFECTS;
    std::string soundName = sound_names::DICE_ROLL;
    // The animation state each die played last ("Dice_00" + face).
    std::string die1AnimState, die2AnimState;

    // Where a die rolls across the tray: beside the other on the main board, alone in the
    // middle elsewhere.
    static constexpr float LANE_OFFSET = 0.75f;

    // The number of steps. Throws std::logic_error when the player has no roll.
    std::int32_t RollDice();

private:
    engine::Routine AnimateDice(bool twoDice);
    static void PlayDie(engine::GameObject* die, const std::string& state, float lane);
    void PlaySound();
};
