/*
 * Turns raw 64-bit engine output into bounded integers and floats. The integer ranges go through
 * Below, while the floats use the top bits of one draw. Since all draws advance the same engine,
 * adding or reordering calls changes what a seed replays.
 */
#include "engine/core/Random.h"

#include <stdexcept>

namespace engine {

Random::Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

// Rejection sampling keeps the draw unbiased for every bound.
std::uint64_t Random::Below(std::uint64_t bound) {
    if (bound == 0) {
        return engine_();
    }
    // The limit is a multiple of bound, so each remainder is equally likely among the draws kept.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
    std::uint64_t draw = engine_();
    while (draw >= limit) {
        draw = engine_();
    }
    return draw % bound;
}

int Random::RangeInclusive(int min, int max) {
    if (min > max) {
        throw std::invalid_argument("Random::RangeInclusive needs min <= max");
    }
    // Widened first, because the full int range spans 2^32 values and would overflow int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

int Random::RangeExclusive(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        // No draw is used up here.
        return min;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

float Random::Value01() {
    // 24 random bits give every float in [0, 1) with a step of 2^-24.
    return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f);
}

float Random::RangeFloat(float min, float max) {
    // Dividing 53 bits by 2^53 - 1 lets t reach exactly 1, so max is included.
    const double t = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace engine
