/*
 * Drives one audio source in two ways: single plays that obey the cool-down, and volume ramps that
 * ignore it. The ramps move by one frame's step per call, so their callers must repeat the call
 * each frame. Methods that change the sound first call ready, apart from stopAudio, while the
 * queries accept a missing source and answer with false, empty or zero.
 */
#include "game/minigames/delivery/Sound_TrackManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace delivery {

void Sound_TrackManager::ready() {
    if (!mSource) {
        engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
        mSource = source != nullptr ? source : &gameObject().AddComponent<engine::AudioSource>();
    }
    mSource->group = SOUND_GROUP;
}

void Sound_TrackManager::PlayAudio_Normal(const std::string& clip, bool loop) {
    PlayAudio_Normal(clip, loop, 1.0f);
}

void Sound_TrackManager::PlayAudio_Normal(const std::string& clip, bool loop, float volume) {
    // Refused plays are dropped, not queued, and leave the current clip, loop flag and volume
    // untouched.
    if (coolingDownTime > 0) {
        return;
    }
    ready();
    mSource->clip = clip;
    mSource->loop = loop;
    mSource->SetVolume(volume);
    mSource->Play();
}

void Sound_TrackManager::PlayAudio_VolumeUp(const std::string& clip, float duration) {
    ready();
    engine::AudioSource& source = *mSource;
    // Mute is lifted and the clip chosen only when starting from a stopped source; while it plays,
    // a different clip name has no effect.
    if (!source.isPlaying()) {
        source.SetMute(false);
        source.clip = clip;
        source.loop = true;
        source.SetVolume(0);
        source.Play();
    } else if (source.volume() < 1) {
        const float step = static_cast<float>(time().deltaTime()) / std::max(duration, 1e-3f);
        // With a duration of 3, reaching 0.7 takes 2.1 seconds and the rest, at double pace, 0.45,
        // so about 2.55 in all.
        source.SetVolume(source.volume() + (source.volume() < 0.7f ? step : 2 * step));
    }
    pitch = source.volume() + 1;
}

void Sound_TrackManager::PlayAudio_VolumeDown(float duration) {
    ready();
    engine::AudioSource& source = *mSource;
    // The source is not stopped at zero, so a looping clip runs on silently and the next
    // PlayAudio_VolumeUp raises it from there instead of restarting it.
    if (source.isPlaying() && source.volume() > 0) {
        source.SetVolume(source.volume() -
                         static_cast<float>(time().deltaTime()) / std::max(duration, 1e-3f));
    }
    pitch = source.volume() + 1;
}

void Sound_TrackManager::stopAudio() {
    if (engine::AudioSource* source = mSource.Get()) {
        source->Stop();
    }
}

void Sound_TrackManager::SetMute(bool mute) {
    ready();
    mSource->SetMute(mute);
}

bool Sound_TrackManager::isPlaying() const {
    const engine::AudioSource* source = mSource.Get();
    return source != nullptr && source->isPlaying();
}

std::string Sound_TrackManager::clip() const {
    const engine::AudioSource* source = mSource.Get();
    return source != nullptr ? source->clip : std::string();
}

float Sound_TrackManager::volume() const {
    const engine::AudioSource* source = mSource.Get();
    return source != nullptr ? source->volume() : 0.0f;
}

void Sound_TrackManager::Update() {
    if (coolingDownTime > 0) {
        coolingDownTime -= static_cast<float>(time().deltaTime());
    }
}

}  // namespace delivery
