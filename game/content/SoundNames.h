#pragma once
// The board's sounds by the names of the sound bank (assets/sounds/bank.json): the group of
// effects and the sounds in it that the board, its screens and popups play (the music is the
// framework's BGMController's). A test checks every name here against the bank, so a renamed sound
// fails the build's tests rather than going silent. The minigames name their own groups
// (game/minigames/delivery/CityDelivery_SoundManager.h, game/minigames/framework/SoundTypes.h).

#include <array>

namespace sound_names {

inline constexpr const char* EFFECTS = "Effects";

inline constexpr const char* BUTTON_CLICK = "Button_Click";
inline constexpr const char* BUTTON_BACK = "Button_Back";
inline constexpr const char* DICE_ROLL = "Dice_Roll";
inline constexpr const char* TOKEN_MOVEMENT = "Token_Movement";
inline constexpr const char* COLLECTING_RENT = "Collecting_Rent";
inline constexpr const char* COIN = "Coin";
inline constexpr const char* SUCCESS = "Success";
inline constexpr const char* REWARD_ON_CLAIM = "Reward_on_claim";
inline constexpr const char* RIDE_ON_USE = "Ride_on_use";
inline constexpr const char* RIDE_ON_ACQUIRE = "Ride_on_acquire";
inline constexpr const char* LANDING_IN_JAIL = "Landing_in_Jail";
inline constexpr const char* ESCAPING_FROM_JAIL = "Escaping_from_Jail";
inline constexpr const char* SUBZONE_ON_COMPLETE = "Subzone_on_complete";
inline constexpr const char* CHANCE_ROLL = "Chance_Lucky_Draw_Roll";
inline constexpr const char* CHANCE_REWARD = "Chance_Lucky_Draw_Getting_Reward";

// Every effect above, for the test against the bank.
inline constexpr std::array<const char*, 15> BOARD_EFFECTS{BUTTON_CLICK,
                                                           BUTTON_BACK,
                                                           DICE_ROLL,
                                                           TOKEN_MOVEMENT,
                                                           COLLECTING_RENT,
                                                           COIN,
                                                           SUCCESS,
                                                           REWARD_ON_CLAIM,
                                                           RIDE_ON_USE,
                                                           RIDE_ON_ACQUIRE,
                                                           LANDING_IN_JAIL,
                                                           ESCAPING_FROM_JAIL,
                                                           SUBZONE_ON_COMPLETE,
                                                           CHANCE_ROLL,
                                                           CHANCE_REWARD};

}  // namespace sound_names
