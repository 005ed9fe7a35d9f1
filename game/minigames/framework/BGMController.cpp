/*
 * Keeps hold of the one piece of music now playing and passes pause, resume and restart on to it.
 * Start and SwitchBGM replace that controller, so later calls act on the newest music. The volume
 * is set separately, on the mixer.
 */
#include "game/minigames/framework/BGMController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/storage/PreferenceStore.h"

namespace framework {

// A mixer set by hand wins over the running audio system's; the result is null when there is
// neither.
engine::AudioMixer* BGMController::MainAudioMixer() const {
    if (mainAudioMixer_ != nullptr) {
        return mainAudioMixer_;
    }
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    return audio != nullptr ? &audio->mixer() : nullptr;
}

void BGMController::ApplySetting() {
    engine::AudioMixer* mixer = MainAudioMixer();
    if (prefs == nullptr || mixer == nullptr || !prefs->HasKey(SETTING_KEY)) {
        return;
    }
    mixer->SetFloat(MIXER_PARAMETER, prefs->GetBool(SETTING_KEY) ? ORIG_BGM_VOLUME : MUTE_VOLUME);
}

void BGMController::Start() {
    // Before the music starts, so that a player who turned it off does not hear its opening.
    ApplySetting();
    if (!currentSceneBGMName.empty()) {
        if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
            currController = audio->Play(SOUND_GROUP, currentSceneBGMName);
        }
    }
}

void BGMController::PauseCurrBGM() {
    currController.Pause();
}

void BGMController::ResumeCurrBgm() {
    currController.Resume();
}

void BGMController::PlayFromBegining() {
    currController.PlayFromBeginning();
}

void BGMController::SwitchBGM(const std::string& bgmName) {
    currController.Stop();
    // Emptied first, so that without an audio system no later call reaches the old music.
    currController = {};
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
        currController = audio->Play(SOUND_GROUP, bgmName);
    }
}

void BGMController::StopAllSounds() {
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
        audio->StopAll();
    }
}

void BGMController::OnDisable() {
    StopAllSounds();
}

}  // namespace framework
