/*
 * Produces sample player data, part of it fixed and part drawn from the engine's shared random
 * generator. Ids, tokens and tile levels are drawn anew on each call, while counts, titles and
 * quizzes stay the same. Rewards come from one process-wide list that the sample inventory and the
 * random reward both use, so load the rewards text first if they are to hold anything.
 */
#include "game/player/StaticTestData.h"

#include "engine/core/Random.h"

std::shared_ptr<RewardsWrapper> StaticTestData::wrapped_RewardsOwned =
    std::make_shared<RewardsWrapper>();

namespace {

std::string RandomText(int length) {
    engine::Random& random = engine::Random::Shared();
    std::string text;
    // The upper bound is exclusive, so an index runs from 0 to the set's size minus 1. A length of
    // 0 or less draws nothing and gives an empty string.
    for (int i = 0; i < length; ++i) {
        text += StaticTestData::ID_CHARS[static_cast<std::size_t>(
            random.RangeExclusive(0, static_cast<int>(StaticTestData::ID_CHARS.size())))];
    }
    return text;
}

}  // namespace

std::string StaticTestData::RandomPlayerId() {
    return RandomText(7);
}

OwnedTiles StaticTestData::SampleTiles() {
    OwnedTiles tiles;
    for (int i = 0; i < 6; ++i) {
        tiles.Set("tileKey_" + std::to_string(i), engine::Random::Shared().RangeInclusive(1, 3));
    }
    return tiles;
}

std::vector<std::string> StaticTestData::SampleTokens() {
    std::vector<std::string> tokens;
    for (int i = 0; i < 4; ++i) {
        tokens.push_back(RandomText(5));
    }
    return tokens;
}

PlayerInventory StaticTestData::SampleInventory() {
    return PlayerInventory(1, 3, 42069, SampleTiles(), wrapped_RewardsOwned, SampleTokens(),
                           SampleTitles());
}

std::vector<QuizData> StaticTestData::SampleQuizzes() {
    return {
        QuizData("Is the harbour ferry free on Sundays?", {"No", "Yes"}, 1),
        QuizData("Which hill has the old lighthouse?", {"Copper Hill", "Mill Hill", "Beacon Hill"},
                 2),
        QuizData("How many bridges cross the Vale river?", {"One", "Two", "Three", "Four"}, 3),
    };
}

// Parsing finishes before the assignment, so a throw leaves the old list as it was. The object
// behind the pointer is overwritten and the pointer itself kept, so holders of the shared list see
// the new rewards.
void StaticTestData::LoadRewardsText(std::string_view json) {
    *wrapped_RewardsOwned = RewardsWrapper::FromJsonText(json);
}

Reward StaticTestData::RandomReward() {
    const auto& rewards = wrapped_RewardsOwned->rwdsArr;
    // An empty list would leave the draw below with no valid index.
    if (rewards.empty()) {
        return Reward(true);
    }
    const int index = engine::Random::Shared().RangeExclusive(0, static_cast<int>(rewards.size()));
    return rewards[static_cast<std::size_t>(index)];
}
