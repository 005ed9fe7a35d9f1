/*
 * Plays a random clip when something touches its object, then holds further plays back until a
 * cool-down has run out. Contacts lead to playSound, which starts both the clip and the cool-down;
 * Update counts that down and carries out a fade that fadeOffSound has only requested.
 */
#include "game/minigames/delivery/Sound_DetectorPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "game/minigames/delivery/DeliveryRandom.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {

void Sound_DetectorPlayer::Start() {
    if (!mSource) {
        engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
        mSource = source != nullptr ? source : &gameObject().AddComponent<engine::AudioSource>();
    }
    mSource->group = SOUND_GROUP;
}

void Sound_DetectorPlayer::Update() {
    const auto dt = static_cast<float>(time().deltaTime());
    engine::AudioSource* source = mSource.Get();
    if (fadeOut) {
        if (source != nullptr && source->isPlaying() && source->volume() > 0) {
            // The step does not depend on the starting volume, so a quieter sound fades sooner:
            // from 0.5 with a duration of 1 it is silent after half a second. The floor on the
            // duration avoids a division by zero.
            source->SetVolume(source->volume() - dt / std::max(fadeOutDuration, 1e-3f));
        } else {
            fadeOut = false;
        }
    }
    if (coolingDownTime > 0) {
        coolingDownTime -= dt;
    }
}

void Sound_DetectorPlayer::playSound() {
    engine::AudioSource* source = mSource.Get();
    if (coolingDownTime > 0 || clips.empty() || source == nullptr) {
        return;
    }
    const int pick = DeliveryRandom().RangeExclusive(0, static_cast<int>(clips.size()));
    source->clip = clips[static_cast<std::size_t>(pick)];
    source->SetVolume(volume);
    source->Play();
    // A new play cancels a fade still under way, which would otherwise pull the fresh clip down.
    fadeOut = false;
    coolingDownTime = coolDownTime;
}

void Sound_DetectorPlayer::fadeOffSound() {
    if (mSource && mSource->isPlaying()) {
        fadeOut = true;
    }
}

void Sound_DetectorPlayer::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    if (other.CompareTag("Player")) {
        playSound();
    }
}

// Unlike the trigger zone, this checks no tag.
void Sound_DetectorPlayer::OnCollisionEnter2D(const engine::physics2d::Collision2D&) {
    playSound();
}

}  // namespace delivery
