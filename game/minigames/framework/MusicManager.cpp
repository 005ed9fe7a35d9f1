#include "game/minigames/framework/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/minigames/framework/RuntimeStorageData.h"
#include "game/minigames/framework/VolumeGlide.h"

namespace framework {

void MusicManager::OnAwake() {
    for (const MusicTable& entry : musics) {
        musicDics.emplace(entry.music, entry.clip);
    }
}

void MusicManager::Start() {
    if (musics.empty()) {
        return;
    }
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audioSource.Get()) {
        source->group = musicGroup;
        source->SetMute(true);
    }
}

const std::string* MusicManager::ClipOf(Music music) const {
    const auto it = musicDics.find(music);
    return it != musicDics.end() && !it->second.empty() ? &it->second : nullptr;
}

void MusicManager::PlaySound(Music music) {
    engine::AudioSource* source = audioSource.Get();
    const std::string* clip = ClipOf(music);
    if (source == nullptr || clip == nullptr) {
        return;
    }
    source->group = musicGroup;
    source->clip = *clip;
    source->Play();
}

void MusicManager::ChangeSound(Music music) {
    StopRoutine(corChangeSound_);
    const std::string* clip = ClipOf(music);
    if (!audioSource || clip == nullptr) {
        return;
    }
    corChangeSound_ = StartRoutine(CrossFade(*clip));
}

engine::Routine MusicManager::CrossFade(std::string clip) {
    const float speed = static_cast<float>(time().deltaTime()) * 3.0f;
    while (audioSource && audioSource->volume() > FADE_FLOOR) {
        audioSource->SetVolume(audioSource->volume() - speed);
        co_await engine::NextFrame();
    }
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        co_return;
    }
    source->SetVolume(FADE_FLOOR);
    source->clip = clip;
    source->Play();
    while (audioSource && audioSource->volume() < 1.0f) {
        audioSource->SetVolume(audioSource->volume() + speed);
        co_await engine::NextFrame();
    }
    if (audioSource) {
        audioSource->SetVolume(1.0f);
    }
}

void MusicManager::ChangeVolume(float target) {
    StopRoutine(corChangeVolume_);
    StopRoutine(corChangeSound_);
    engine::Handle<engine::AudioSource> source = audioSource;
    if (!source) {
        return;
    }
    corChangeVolume_ =
        StartRoutine(GlideVolume([source] { return source ? source->volume() : 0.0f; },
                                 [source](float v) {
                                     if (engine::AudioSource* s = source.Get()) {
                                         s->SetVolume(v);
                                     }
                                 },
                                 target));
}

void MusicManager::SetVolume(float target) {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetVolume(target);
    }
}

void MusicManager::Turn(bool isEnble) {
    const bool allowed = !RuntimeStorageData::Sound || RuntimeStorageData::Sound->isMusic;
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetMute(!(isEnble && allowed));
    }
}

}  // namespace framework
