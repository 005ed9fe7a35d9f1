#pragma once
// The board's background music: plays a sound of the bank's "BGM" group when it starts, through
// the engine's audio, and sets the music bus from the player's "BGM" setting in the preference
// store (on: -7 dB, off: -80 dB; no setting: the mixer is left as it is). The screens around
// videos and minigames pause it, resume it, or start it again from the beginning. Being
// switched off stops every sound of the audio system.
//
// Lives on the game manager's object. The store and the mixer are not owned; without a mixer it
// uses the running audio system's, and without audio it does nothing.

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {
class AudioMixer;
class PreferenceStore;
}  // namespace engine

namespace framework {

class BGMController : public engine::Component {
public:
    static constexpr float ORIG_BGM_VOLUME = -7.0f;
    static constexpr float MUTE_VOLUME = -80.0f;
    static constexpr const char* SOUND_GROUP = "BGM";
    static constexpr const char* SETTING_KEY = "BGM";
    static constexpr const char* MIXER_PARAMETER = "bgm_volume";

    // The music played at start; empty plays nothing.
    std::string currentSceneBGMName;
    engine::PreferenceStore* prefs = nullptr;
    engine::SoundController currController;

    engine::AudioMixer* MainAudioMixer() const;
    void SetMainAudioMixer(engine::AudioMixer* mixer) { mainAudioMixer_ = mixer; }

    // Sets the music bus from the "BGM" setting; also for the settings screen after it changed.
    void ApplySetting();
    void PauseCurrBGM();
    void ResumeCurrBgm();
    void PlayFromBegining();
    // Stops the current music and plays `bgmName` of the "BGM" group instead.
    void SwitchBGM(const std::string& bgmName);
    void StopAllSounds();

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::AudioMixer* mainAudioMixer_ = nullptr;
};

}  // namespace framework
