#pragma once
// The dice as the player sees them while they roll: each die's "Cube" (moved by its
// Animator's "Dice_00N" clip) drawn as a cube through the dice camera, which looks down into a
// tray of its own in the middle of the screen, whatever the board camera does. The visible
// sides of every die are drawn far to near with their pips, lit from above, over a soft
// shadow that shrinks as the die rises.
//
// A die's sides carry 1 on +y (up at rest, unrotated), 6 on -y, 2 on -z (towards the
// camera), 5 on +z, 3 on +x and 4 on -x: opposite sides add up to 7.

#include "engine/core/Math.h"
#include "engine/render/PerspectiveCamera.h"

namespace engine {
class DrawList;
class GameObject;
}  // namespace engine

namespace play {

// Half the edge of a die, in tray units.
inline constexpr float DIE_HALF = 0.4f;

engine::PerspectiveCamera DiceCamera();
// The number on the side of a die that faces up for a cube's rotation.
int FaceUp(engine::Quat rotation);
// Draws one die (an object with a child "Cube"), if it is active; `alpha` below 1 fades it.
void DrawDie(engine::DrawList& list, const engine::GameObject& die,
             const engine::PerspectiveCamera& camera, float alpha = 1);
// Draws the dice, the farther first; `twoDice` false draws `die1` only.
void DrawDice(engine::DrawList& list, const engine::GameObject* die1,
              const engine::GameObject* die2, bool twoDice, float alpha = 1);

}  // namespace play
