/*
 * Holds a fixed set of decibel levels and turns a bus name into a linear gain. A write is clamped,
 * stored, then announced if it changed the value; a read goes from bus to parameter name to
 * decibels to gain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer()
    : parameters_{{"bgm_volume", 0.0f}, {"sfx1_volume", 0.0f}, {"sfx2_volume", 0.0f}} {}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Log::Warning("Audio mixer has no parameter \"" + std::string(name) + "\"");
        return false;
    }
    // NaN compares false with both limits, so std::clamp would hand it back; it becomes silence
    // instead.
    const float value =
        std::isnan(decibels) ? MIN_DECIBELS : std::clamp(decibels, MIN_DECIBELS, MAX_DECIBELS);
    if (it->second != value) {
        // Stored before raising, so a listener that asks for the gain gets the new one.
        it->second = value;
        onChanged.Raise(it->first, value);
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float* decibels) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        return false;
    }
    *decibels = it->second;
    return true;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    for (const auto& entry : parameters_) {
        names.push_back(entry.first);
    }
    return names;
}

std::string AudioMixer::ParameterOf(std::string_view bus) {
    if (bus == "bgm" || bus == "sfx1" || bus == "sfx2") {
        return std::string(bus) + "_volume";
    }
    return {};
}

float AudioMixer::BusGain(std::string_view bus) const {
    float decibels = 0;
    if (!GetFloat(ParameterOf(bus), &decibels)) {
        return 1.0f;
    }
    return DecibelsToGain(decibels);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The formula would still give 0.0001 at -80 dB, so the floor is cut to exact zero. -20 dB
    // gives 0.1.
    if (decibels <= MIN_DECIBELS) {
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
