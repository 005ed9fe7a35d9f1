/*
 * Maps sound and music enumerators to their text names, giving an empty string for a value outside
 * the enumeration.
 */
#include "game/minigames/framework/SoundTypes.h"

namespace framework {

const char* SoundName(Sound sound) {
    // Indexed by the enumerator's number, so entries must keep the order of Sound: 4 gives
    // "PULLING_KOPI".
    static const char* const NAMES[SOUND_COUNT] = {
        "ON_COMPLETE",        "PURING_HOTWATER_01",
        "PURING_HOTWATER_02", "PURING_THROUGH_FABRIC_SOCK",
        "PULLING_KOPI",       "SCOOPING_COFFE_POWDER",
        "SCOOPING_SUGAR_01",  "SCOOPING_SUGER_02",
        "STIRRING_MIXTURE",   "BUTTON_POSITIVE",
        "BUTTON_NEGATIVE"};
    const int index = static_cast<int>(sound);
    return index >= 0 && index < SOUND_COUNT ? NAMES[index] : "";
}

const char* MusicName(Music music) {
    return music == Music::MAIN1 ? "MAIN1" : music == Music::MAIN2 ? "MAIN2" : "";
}

}  // namespace framework
