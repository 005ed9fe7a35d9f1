#pragma once
// The game's part of the driver's `state` answer: the turn's state, the balances, the board
// and its locations, jail, tokens, titles, owned tiles, rewards, the navigation's view stack
// and screen, the backend clock and the next free roll, and the player id. It reads the
// scene-wide managers when asked; fields whose owner is not in the running scene are null.
// `state` is null, too, until the game is ready for play (the record in use and the economy
// loaded): the turn's state reads IDLE from the scene's creation, long before a roll can be
// taken, and a client waiting for IDLE waits for a board it can play.

#include <string>

#include "engine/driver/StateProvider.h"

class GameStateSnapshot final : public engine::driver::StateProvider {
public:
    std::string StateJson() const override;
};
