/*
 * Sends the delivery game's sounds to their tracks, passing over a track whose handle is empty.
 * ForGameTracks holds the one list of tracks that muteAllGame and resetSound act on, so a track
 * added to that list follows both. Activate and deActivate bracket a session: the music starts in
 * the first and stops in the second.
 */
#include "game/minigames/delivery/CityDelivery_SoundManager.h"

#include "engine/core/GameObject.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {

engine::Handle<CityDelivery_SoundManager> CityDelivery_SoundManager::instance;

void CityDelivery_SoundManager::Awake() {
    if (!instance) {
        instance = this;
    }
}

// Only the registered one clears `instance`, so destroying a second one leaves the first
// reachable.
void CityDelivery_SoundManager::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

template <typename Visit>
void CityDelivery_SoundManager::ForGameTracks(Visit visit) {
    for (auto* track :
         {&bike_track, &sfx_bike_track, &sfx_food_track, &food_expiring_track, &time_track}) {
        if (Sound_TrackManager* t = track->Get()) {
            visit(*t);
        }
    }
}

void CityDelivery_SoundManager::Activate() {
    if (Sound_TrackManager* t = bgm_track.Get()) {
        t->ready();
        t->PlayAudio_Normal(BGM, true, 0.5f);
    }
}

void CityDelivery_SoundManager::deActivate() {
    if (Sound_TrackManager* t = ui_sfx_track.Get()) {
        t->ready();
        t->PlayAudio_Normal(buttonSound, false);
    }
    // ui_sfx_track is not in the ForGameTracks list, so the click started just above plays on
    // through this stop.
    resetSound();
    if (Sound_TrackManager* t = bgm_track.Get()) {
        t->stopAudio();
    }
}

void CityDelivery_SoundManager::muteAllGame(bool isMuted) {
    ForGameTracks([isMuted](Sound_TrackManager& t) { t.SetMute(isMuted); });
}

void CityDelivery_SoundManager::resetSound() {
    ForGameTracks([](Sound_TrackManager& t) { t.stopAudio(); });
}

void CityDelivery_SoundManager::PlayAudio_Object(engine::GameObject& object,
                                                 const std::string& clip, bool loop, float coolDown,
                                                 float volume) {
    // A later call on the same object finds this track again, so the object never gathers a second
    // one here.
    Sound_TrackManager* track = object.GetComponent<Sound_TrackManager>();
    if (track == nullptr) {
        track = &object.AddComponent<Sound_TrackManager>();
    }
    track->ready();
    track->PlayAudio_Normal(clip, loop, volume);
    track->coolingDownTime = coolDown;
}

}  // namespace delivery
