#pragma once
// The audio mixer: named exposed parameters in decibels that set the level of each bus.
//   "bgm_volume"   the music bus ("bgm")
//   "sfx1_volume"  the first effects bus ("sfx1"), where effects play by default
//   "sfx2_volume"  the second effects bus ("sfx2")
// Every parameter starts at 0 dB (full level); values are kept within [-80, 20] dB and
// -80 dB is silence. Setting goes through one setter, so a tween can drive a parameter
// ([&](float v) { mixer.SetFloat("bgm_volume", v); }). Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class AudioMixer {
public:
    static constexpr float MIN_DECIBELS = -80.0f;
    static constexpr float MAX_DECIBELS = 20.0f;

    AudioMixer();

    // False (and a warning) for a name the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    // False when the name is not exposed; `decibels` is left alone then.
    bool GetFloat(std::string_view name, float* decibels) const;
    std::vector<std::string> ParameterNames() const;

    // The linear gain of a bus ("bgm", "sfx1", "sfx2"); unknown buses play at full level.
    float BusGain(std::string_view bus) const;
    // The parameter that sets a bus, empty when none does.
    static std::string ParameterOf(std::string_view bus);

    // Raised after a parameter changed, with its name and new value.
    Event<const std::string&, float> onChanged;

    static float DecibelsToGain(float decibels);

private:
    std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace engine
