#pragma once
// A weighted pick over a map of keys to integer weights: each key comes out with probability
// weight / total. Draws use the engine's shared generator, so a seeded session replays them.
// The map must hold at least one entry.

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

template <typename T>
class WeightedRandomizerOf {
public:
    explicit WeightedRandomizerOf(std::map<T, std::int32_t> weights)
        : _weights(std::move(weights)) {}

    T TakeOne() const {
        const std::vector<std::pair<T, std::int32_t>> pairs = Sort(_weights);
        std::int32_t sum = 0;
        for (const auto& pair : pairs) {
            sum += pair.second;
        }
        std::int32_t r = engine::Random::Shared().RangeExclusive(0, sum);
        T result = pairs.back().first;
        for (const auto& pair : pairs) {
            if (r < pair.second) {
                result = pair.first;
                break;
            }
            r -= pair.second;
        }
        return result;
    }

    // Ascending by weight; keys of equal weight keep the map's order.
    static std::vector<std::pair<T, std::int32_t>> Sort(const std::map<T, std::int32_t>& weights) {
        std::vector<std::pair<T, std::int32_t>> pairs(weights.begin(), weights.end());
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        return pairs;
    }

private:
    std::map<T, std::int32_t> _weights;
};

struct WeightedRandomizer {
    template <typename T>
    static WeightedRandomizerOf<T> From(std::map<T, std::int32_t> spawnRate) {
        return WeightedRandomizerOf<T>(std::move(spawnRate));
    }
};
