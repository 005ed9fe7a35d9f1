#pragma once
// The names of the popups the board rules queue through `TileScreens::QueuePopup`. The board
// scene registers a template under each (game/scenes/TileScreensBuilder.cpp and BoardPopups.cpp);
// a name without one is an error in the log.

#include <array>

namespace popup_names {

inline constexpr const char* PASSED_GO = "Passed GO";
inline constexpr const char* RIDE_ADDED = "Ride Added";
inline constexpr const char* CHANCE_LANDED = "Chance Landed";
inline constexpr const char* TO_ZONE = "To Zone";
inline constexpr const char* NO_MORE_DICE = "No More Dice";
inline constexpr const char* NO_MONEY = "No Money";
inline constexpr const char* SUBZONE_COMPLETION = "Subzone Completion";
inline constexpr const char* TILE_ACQUIRED = "Tile Acquired";
inline constexpr const char* TILE_ACQUIRED_PAID = "Tile Acquired Paid";
inline constexpr const char* TILE_UPGRADED = "Tile Upgraded";
inline constexpr const char* CHANCE_PRIZE = "Chance Prize";

inline constexpr std::array<const char*, 11> BOARD_RULES_POPUPS{
    PASSED_GO,          RIDE_ADDED,    CHANCE_LANDED,      TO_ZONE,       NO_MORE_DICE, NO_MONEY,
    SUBZONE_COMPLETION, TILE_ACQUIRED, TILE_ACQUIRED_PAID, TILE_UPGRADED, CHANCE_PRIZE};

}  // namespace popup_names
