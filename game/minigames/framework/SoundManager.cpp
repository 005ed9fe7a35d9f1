/*
 * Plays sounds by looking up a clip name in a table built once in OnAwake. Plain effects and loops
 * go through two audio sources, while positioned sounds borrow players from a queue that holds
 * only idle ones. Delays, repeats and volume glides run as routines, so they hold sources through
 * handles and test them at each use. Silence at start-up works by disabling the sources and the
 * stored setting by muting them, so neither undoes the other.
 */
#include "game/minigames/framework/SoundManager.h"

#include "engine/core/GameObject.h"
#include "game/minigames/framework/Audio3D.h"
#include "game/minigames/framework/RuntimeStorageData.h"
#include "game/minigames/framework/VolumeGlide.h"

namespace framework {

void SoundManager::OnAwake() {
    for (const SoundTable& entry : sounds) {
        // emplace keeps the first entry when a sound is listed twice.
        soundDics.emplace(entry.sound, entry.clip);
    }
}

void SoundManager::OnInit() {
    // Without a stored record the sources keep the mute state they have.
    if (RuntimeStorageData::Sound) {
        Turn(RuntimeStorageData::Sound->isSound);
    }
}

void SoundManager::Start() {
    // Replaces any source assigned earlier with the one on this object; the special source stays
    // as it was set.
    audioSourceNormal = gameObject().GetComponent<engine::AudioSource>();
    queue3d.clear();
    StartRoutine(Silence());
}

engine::Routine SoundManager::Silence() {
    for (engine::AudioSource* source : {audioSourceNormal.Get(), audioSourceSpecial.Get()}) {
        if (source != nullptr) {
            source->SetEnabled(false);
        }
    }
    co_await engine::WaitSeconds(STARTUP_SILENCE_SECONDS);
    // Fetched again, because a source may have gone during the wait.
    for (engine::AudioSource* source : {audioSourceNormal.Get(), audioSourceSpecial.Get()}) {
        if (source != nullptr) {
            source->SetEnabled(true);
        }
    }
}

const std::string* SoundManager::ClipOf(Sound sound) const {
    const auto it = soundDics.find(sound);
    // Null stands for both a missing entry and an empty clip name, so callers need one test. The
    // pointer refers into soundDics.
    return it != soundDics.end() && !it->second.empty() ? &it->second : nullptr;
}

void SoundManager::PlayOnShot(Sound sound, float volume) {
    const std::string* clip = ClipOf(sound);
    if (clip != nullptr) {
        PlayOnShotClip(*clip, volume);
    }
}

void SoundManager::PlayOnShotClip(const std::string& clip, float volume) {
    if (engine::AudioSource* source = audioSourceNormal.Get()) {
        source->PlayOneShot(soundGroup, clip, volume);
    }
}

void SoundManager::PlayOnShotOnUpdate(Sound sound) {
    if (busy) {
        return;
    }
    // One flag serves all sounds: after a clip of 0.4 s starts, an ask 0.2 s later is dropped,
    // even for another sound. A sound without a clip has length 0, so the flag clears after a zero
    // wait.
    busy = true;
    PlayOnShot(sound, 1);
    StartRoutine(ClearBusyAfter(GetSoundLength(sound)));
}

engine::Routine SoundManager::ClearBusyAfter(double seconds) {
    co_await engine::WaitSeconds(seconds);
    busy = false;
}

void SoundManager::Stop() {
    if (engine::AudioSource* source = audioSourceNormal.Get()) {
        source->clip.clear();
        source->Stop();
    }
}

// The handle and clip name are taken by value because the routine outlives the call; a reference
// to the caller's string would dangle after the first wait.
engine::Routine SoundManager::PlayRepeated(engine::Handle<engine::AudioSource> source,
                                           std::string clip, float volume, float after,
                                           int numberPlay) {
    co_await engine::WaitSeconds(after);
    const double length = engine::AudioSource::Length(soundGroup, clip);
    for (int i = 0; i < numberPlay; ++i) {
        if (engine::AudioSource* s = source.Get(); s != nullptr && !clip.empty()) {
            s->PlayOneShot(soundGroup, clip, volume);
        }
        // Waiting the clip's length sets the plays end to end: with after 1, a length of 0.5 s and
        // three plays, they start at about 1, 1.5 and 2 s, and the routine ends at about 2.5 s.
        co_await engine::WaitSeconds(length);
    }
}

engine::Routine SoundManager::PlayOnShotCustom(Sound sound, float volume, float after,
                                               int numberPlay) {
    // Not a coroutine itself, so the clip is looked up at the call and not after the delay. An
    // unknown sound becomes an empty name, which PlayRepeated waits through without playing.
    const std::string* clip = ClipOf(sound);
    return PlayRepeated(audioSourceNormal, clip != nullptr ? *clip : "", volume, after, numberPlay);
}

engine::Routine SoundManager::PlayOnShotSpecial(Sound sound, float volume, float after,
                                                int numberPlay) {
    const std::string* clip = ClipOf(sound);
    return PlayRepeated(audioSourceSpecial, clip != nullptr ? *clip : "", volume, after,
                        numberPlay);
}

void SoundManager::PlayLoopInfinity(Sound sound) {
    const std::string* clip = ClipOf(sound);
    if (engine::AudioSource* source = audioSourceNormal.Get(); source != nullptr && clip) {
        // Sets the source's own clip, unlike the one-shots, so a later call replaces it and Stop
        // clears it.
        source->clip = *clip;
        source->group = soundGroup;
        source->Play();
    }
}

void SoundManager::PlayLoopSpecial(Sound sound) {
    const std::string* clip = ClipOf(sound);
    if (engine::AudioSource* source = audioSourceSpecial.Get(); source != nullptr && clip) {
        source->clip = *clip;
        source->group = soundGroup;
        source->Play();
    }
}

void SoundManager::StopSpecial() {
    if (engine::AudioSource* source = audioSourceSpecial.Get()) {
        source->clip.clear();
        source->Stop();
    }
}

void SoundManager::PlaySoundWithCounter(Sound sound, int counter) {
    StartRoutine(PlayOnShotCustom(sound, 1, 0, counter));
}

float SoundManager::GetSoundLength(Sound sound) const {
    const std::string* clip = ClipOf(sound);
    return clip != nullptr ? static_cast<float>(engine::AudioSource::Length(soundGroup, *clip))
                           : 0.0f;
}

void SoundManager::Turn(bool isEnable) {
    for (engine::AudioSource* source : {audioSourceNormal.Get(), audioSourceSpecial.Get()}) {
        if (source != nullptr) {
            // Mutes instead of setting the volume to zero, so the level set by ChangeVolume is
            // still there when sound is turned on again.
            source->SetMute(!isEnable);
        }
    }
}

void SoundManager::ChangeVolume(float target) {
    // The running glide is stopped first, or two routines would pull the volume towards different
    // targets.
    StopRoutine(corChangeVolume_);
    engine::Handle<engine::AudioSource> source = audioSourceNormal;
    if (!source) {
        return;
    }
    // The glide reads and writes the volume through these two callbacks; both test the handle, as
    // the source may go before the glide ends.
    corChangeVolume_ =
        StartRoutine(GlideVolume([source] { return source ? source->volume() : 0.0f; },
                                 [source](float v) {
                                     if (engine::AudioSource* s = source.Get()) {
                                         s->SetVolume(v);
                                     }
                                 },
                                 target));
}

float SoundManager::DefaultVolume() const {
    const engine::AudioSource* source = audioSourceNormal.Get();
    return source != nullptr ? source->volume() : 0.0f;
}

void SoundManager::PlaySoundAtLocation(Sound id, engine::Vec3 worldPosition, float volumeMultiply) {
    const std::string* clip = ClipOf(id);
    if (clip == nullptr) {
        return;
    }
    // Players destroyed while idle leave empty handles, which are dropped so that front() below is
    // a live player.
    std::erase_if(queue3d, [](const engine::Handle<Audio3D>& a) { return !a; });
    // A player is made only when none is idle: three overlapping sounds make three, and a fourth
    // asked after one has finished reuses that one.
    if (queue3d.empty()) {
        engine::GameObject& child = gameObject().CreateChild("AudioSource");
        auto& player = child.AddComponent<Audio3D>();
        player.sound = child.AddComponent<engine::AudioSource>();
        pool3d_.emplace_back(player);
        queue3d.emplace_back(player);
    }
    engine::Handle<Audio3D> player = queue3d.front();
    // Taken out while it plays, so no other sound can claim it; the callback puts it back at the
    // end of the queue.
    queue3d.pop_front();
    // The callback may run after this manager has gone, so it holds a handle and not `this`.
    engine::Handle<SoundManager> self(this);
    player->SpawnAudio3D(soundGroup, *clip, worldPosition, volumeMultiply, [self, player] {
        if (SoundManager* manager = self.Get()) {
            manager->queue3d.push_back(player);
        }
    });
}

}  // namespace framework
