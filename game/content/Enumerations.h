#pragma once
// The game's shared enumerations, in one namespace so every subsystem names them alike. Values
// are fixed: several travel in saved records, analytics and backend events.

#include <cstdint>

namespace Enumerations {

// The three countable resources of the inventory.
enum class ResourceType : std::int32_t { ROLL = 0, RIDES = 1, MONEY = 2 };

// How a reward is redeemed; a reward's `mechanic` text names one of these.
enum class RewardType : std::int32_t { UNIVERSAL = 0, UNIQUE = 1, SWIPE = 2 };

// Achievement titles; also the index into the inventory's title flags.
enum class AchievementTitle : std::int32_t {
    FOODIE_KING = 0,
    ISLAND_HOPPER = 1,
    KIASU_HOARDER = 2,
    INFLUENCER = 3,
    CRAZY_RICH = 4,
};
inline constexpr int ACHIEVEMENT_TITLE_COUNT = 5;

// The state of a turn, held by the game manager.
enum class GameState : std::int32_t {
    IDLE = 1,
    DICE = 2,
    PLAYERMOVE = 3,
    PASSBY = 4,
    LANDING = 5,
    CONTENT = 6,
    UI = 7,
    TUTORIAL = 8,
};

// The kinds of the top bar of the navigation views.
enum class NavHeaderType : std::int32_t {
    NONE = 0,
    MAINGAME = 1,
    CONTENT = 2,
    BLAND = 3,
    STORE = 4
};

// Kinds of analytics and player events.
enum class CustomEventEnum : std::int32_t {
    ROLL_DICE = 0,
    USE_RIDE = 1,
    LAND_TILE = 2,
    PASS_TILE = 3,
    PAY_RENT = 4,
    PASS_FRIENDS_TILE = 5,
    GAIN_RENT = 6,
    PASS_GO = 7,
    CHANCE_REWARD = 8,
    CHEST_REWARD = 9,
    LAND_ON_ACQUIRABLE_TILE = 10,
    ACQUIRE_TILE = 11,
    UPGRADE_TILE = 12,
    GAINS_RIDE = 13,
    GOES_JAIL = 14,
    EXIT_JAIL = 15,
    VIDEO_START = 16,
    VIDEO_ENDS = 17,
    QUIZ_START = 18,
    QUIZ_ENDS = 19,
    MINIGAME_START = 20,
    MINIGAME_ENDS = 21,
    REWARD_ADDED = 22,
    REWARD_CLAIMED = 23,
    LOGIN = 24,
    READ_TILE_INFO = 25,
    VISIT_WEBSITE = 26,
};

}  // namespace Enumerations
