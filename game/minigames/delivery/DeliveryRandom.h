#pragma once
// The delivery game's own random generator: the game reseeds it from its clock (at every
// showing and before every order request), which must not disturb the board's shared
// generator and with it the replay of a seeded session.

#include "engine/core/Random.h"

namespace delivery {

engine::Random& DeliveryRandom();

}  // namespace delivery
