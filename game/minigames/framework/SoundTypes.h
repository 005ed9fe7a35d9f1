#pragma once
// The clips the framework's sound and music managers know, and the tables that give each its
// sound of the bank (by name in the managers' bank group).

#include <string>

#include "engine/core/Math.h"

namespace framework {

enum class Sound {
    ON_COMPLETE = 0,
    PURING_HOTWATER_01 = 1,
    PURING_HOTWATER_02 = 2,
    PURING_THROUGH_FABRIC_SOCK = 3,
    PULLING_KOPI = 4,
    SCOOPING_COFFE_POWDER = 5,
    SCOOPING_SUGAR_01 = 6,
    SCOOPING_SUGER_02 = 7,
    STIRRING_MIXTURE = 8,
    BUTTON_POSITIVE = 9,
    BUTTON_NEGATIVE = 10,
};
inline constexpr int SOUND_COUNT = 11;

enum class Music { MAIN1 = 0, MAIN2 = 1 };

// The enumeration's name ("PULLING_KOPI"): the bank names the sounds after them.
const char* SoundName(Sound sound);
const char* MusicName(Music music);

struct SoundTable {
    Sound sound = Sound::ON_COMPLETE;
    std::string clip;  // the bank's sound name; empty for none
};

struct MusicTable {
    Music music = Music::MAIN1;
    std::string clip;
};

// The managers' way in for code that should not know which manager plays.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    virtual bool isEnable() const = 0;
    virtual void SetIsEnable(bool value) = 0;
    virtual float DefaultVolume() const = 0;
    virtual void SetDefaultVolume(float value) = 0;
    virtual void PlaySound(Sound id, float volumeMultiply) = 0;
    virtual void PlaySoundAtLocation(Sound id, engine::Vec3 worldPosition,
                                     float volumeMultiply) = 0;
};

}  // namespace framework
