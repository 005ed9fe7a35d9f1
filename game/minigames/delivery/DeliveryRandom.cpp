/*
 * Hands every caller the same generator, made on first use.
 */
#include "game/minigames/delivery/DeliveryRandom.h"

namespace delivery {

engine::Random& DeliveryRandom() {
    static engine::Random random;
    return random;
}

}  // namespace delivery
