/*
 * Turns a component's settings into calls on the current AudioSystem and keeps the controllers it
 * gets back, one for the main clip and a list for the one-shots. Each is stored with its own
 * scale, so a volume or mute change can work out every level again from volume_. The system is
 * looked up at each start rather than held.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Apply(main_);
    for (Voice& voice : oneShots_) {
        Apply(voice);
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Setting the unchanged volume again pushes the new mute state to every voice; volume_
    // survives muting, so unmuting restores the level.
    SetVolume(volume_);
}

void AudioSource::Play() {
    // The old clip ends even when the checks below then start nothing.
    main_.controller.Stop();
    main_ = {};
    AudioSystem* audio = AudioSystem::Current();
    if (audio == nullptr || clip.empty() || !isActiveAndEnabled()) {
        return;
    }
    AudioSystem::PlayOptions options;
    options.loop = loop;
    options.volume = mute_ ? 0.0f : volume_;
    main_ = {audio->Play(group, clip, options), 1.0f};
}

void AudioSource::Stop() {
    main_.controller.Stop();
    main_ = {};
    for (Voice& voice : oneShots_) {
        voice.controller.Stop();
    }
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::string_view soundGroup, std::string_view name,
                              float volumeScale) {
    AudioSystem* audio = AudioSystem::Current();
    if (audio == nullptr || !isActiveAndEnabled()) {
        return;
    }
    Prune();
    AudioSystem::PlayOptions options;
    options.loop = false;
    const float scale = std::max(volumeScale, 0.0f);
    options.volume = mute_ ? 0.0f : std::min(volume_ * scale, 1.0f);
    SoundController controller = audio->Play(soundGroup, name, options);
    if (controller.valid()) {
        oneShots_.push_back({controller, scale});
    }
}

bool AudioSource::isPlaying() const {
    return main_.controller.IsPlaying();
}

double AudioSource::Length(std::string_view soundGroup, std::string_view name) {
    const AudioSystem* audio = AudioSystem::Current();
    return audio != nullptr ? audio->SoundLength(soundGroup, name) : 0.0;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Apply(Voice& voice) const {
    // With volume_ at 0.5 a scale of 1.5 gives 0.75; with volume_ at 1 the result is capped at 1.
    voice.controller.SetVolume(mute_ ? 0.0f : std::min(volume_ * voice.scale, 1.0f));
}

void AudioSource::Prune() {
    std::erase_if(oneShots_, [](const Voice& voice) {
        // IsPlaying is false for a paused voice too, so the second test keeps paused one-shots in
        // the list.
        return !voice.controller.IsPlaying() && !voice.controller.IsPaused();
    });
}

}  // namespace engine
