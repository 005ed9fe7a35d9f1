#pragma once
// Turns a roll into the token's walk, sends the token to the jail or to the start tile, puts
// the player in and out of jail, and places the token after a board change. Sits on the token's
// object with its PlayerToken; the dice are wired by the scene.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class DiceController;
class PlayerToken;

class PlayerController : public engine::Component {
public:
    engine::Handle<PlayerToken> token;
    engine::Handle<DiceController> dice;
    // Steps of the pending walk; 0 when none.
    std::int32_t rollResult = 0;

    void RollDiceAndTakeTurn();
    void StartTokenMovement();
    void MoveToJail();
    void MoveToGO();
    void SetInJail(bool isInJail);
    void SetTokenPosOnNewBoard(bool viaRandom);

    PlayerToken& Token();

protected:
    void Start() override;

private:
    // A fast walk to the tile coded `code` on the active board.
    void FastWalkTo(const std::string& code, bool logIt);
};
