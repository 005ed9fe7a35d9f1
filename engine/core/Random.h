#pragma once
// The shared random generator. Every random draw of the game goes through one instance, so a
// seed (`--seed`) replays a session. The draws are our own arithmetic on a 64-bit Mersenne
// Twister, so a seed gives the same sequence on every standard library.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // A uniform integer in [min, max], both ends included. Requires min <= max.
    int RangeInclusive(int min, int max);
    // A uniform integer in [min, maxExclusive). Returns min when the range is empty.
    int RangeExclusive(int min, int maxExclusive);
    // A uniform float in [0, 1).
    float Value01();
    // A uniform float in [min, max].
    float RangeFloat(float min, float max);

    // The generator the game shares. Its seed is set once at start-up.
    static Random& Shared();

private:
    std::uint64_t Below(std::uint64_t bound);

    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace engine
