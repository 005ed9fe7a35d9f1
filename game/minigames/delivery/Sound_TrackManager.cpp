#include "game/minigames/delivery/Sound_TrackManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace delivery {

void DeliveryAudioSource::Play() {
    voice_.Stop();
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (audio == nullptr || clip.empty()) {
        return;
    }
    engine::AudioSystem::PlayOptions options;
    options.volume = mute_ ? 0.0f : volume_;
    options.loop = loop;
    voice_ = audio->Play(SOUND_GROUP, clip, options);
}

void DeliveryAudioSource::Stop() {
    voice_.Stop();
    voice_ = {};
}

bool DeliveryAudioSource::isPlaying() const {
    return voice_.IsPlaying();
}

void DeliveryAudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Apply();
}

void DeliveryAudioSource::SetMute(bool mute) {
    mute_ = mute;
    Apply();
}

void DeliveryAudioSource::Apply() {
    voice_.SetVolume(mute_ ? 0.0f : volume_);
}

void Sound_TrackManager::ready() {
    mSource.playOnAwake = false;
}

void Sound_TrackManager::PlayAudio_Normal(const std::string& clip, bool loop) {
    PlayAudio_Normal(clip, loop, 1.0f);
}

void Sound_TrackManager::PlayAudio_Normal(const std::string& clip, bool loop, float volume) {
    if (coolingDownTime > 0) {
        return;
    }
    mSource.clip = clip;
    mSource.loop = loop;
    mSource.SetVolume(volume);
    mSource.Play();
}

void Sound_TrackManager::PlayAudio_VolumeUp(const std::string& clip, float duration) {
    if (!mSource.isPlaying()) {
        mSource.SetMute(false);
        mSource.clip = clip;
        mSource.loop = true;
        mSource.SetVolume(0);
        mSource.Play();
    } else if (mSource.volume() < 1) {
        const float step = static_cast<float>(time().deltaTime()) / std::max(duration, 1e-3f);
        mSource.SetVolume(mSource.volume() + (mSource.volume() < 0.7f ? step : 2 * step));
    }
    mSource.pitch = mSource.volume() + 1;
}

void Sound_TrackManager::PlayAudio_VolumeDown(float duration) {
    if (mSource.isPlaying() && mSource.volume() > 0) {
        mSource.SetVolume(mSource.volume() -
                          static_cast<float>(time().deltaTime()) / std::max(duration, 1e-3f));
    }
    mSource.pitch = mSource.volume() + 1;
}

void Sound_TrackManager::stopAudio() {
    mSource.Stop();
}

void Sound_TrackManager::Update() {
    if (coolingDownTime > 0) {
        coolingDownTime -= static_cast<float>(time().deltaTime());
    }
}

}  // namespace delivery
