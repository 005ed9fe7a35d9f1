#pragma once
// Fixtures for trying screens without a played game: a random player id, owned tiles,
// tokens, titles, an inventory, three sample quizzes and a list of owned rewards read from the
// built-in sample rewards text (assets/content/sample-rewards.json). Draws use the shared
// random generator. Nothing in ordinary play uses them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/QuizData.h"
#include "game/player/PlayerInventory.h"

class StaticTestData {
public:
    static constexpr std::string_view ID_CHARS =
        "0123456789abcdefghijklmnopqrstuvwxABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // 7 characters of ID_CHARS, each drawn uniformly.
    static std::string RandomPlayerId();
    // "tileKey_0" ... "tileKey_5", each at a random level 1-3.
    static OwnedTiles SampleTiles();
    // 4 tokens of 5 random characters.
    static std::vector<std::string> SampleTokens();
    static PlayerInventory::Titles SampleTitles() { return {1, 0, 0, 1, 0}; }
    // 1 ride, 3 rolls, 42069 money, the sample tiles, tokens and titles, and the owned-reward
    // list below (shared).
    static PlayerInventory SampleInventory();
    // Quizzes of 2, 3 and 4 options; the right answers are at index 1, 2 and 3.
    static std::vector<QuizData> SampleQuizzes();

    // The owned-reward list; filled by LoadRewardsText at start-up.
    static std::shared_ptr<RewardsWrapper> wrapped_RewardsOwned;
    // Reads the sample rewards text. Throws common::json::JsonError when it is malformed.
    static void LoadRewardsText(std::string_view json);
    // A random entry of the list, or the sample reward when the list is empty.
    static Reward RandomReward();
};
