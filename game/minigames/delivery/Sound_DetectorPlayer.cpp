#include "game/minigames/delivery/Sound_DetectorPlayer.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"

namespace delivery {

void Sound_DetectorPlayer::Update() {
    const auto dt = static_cast<float>(time().deltaTime());
    if (fadeOut) {
        if (mSource.isPlaying() && mSource.volume() > 0) {
            mSource.SetVolume(mSource.volume() - dt / std::max(fadeOutDuration, 1e-3f));
        } else {
            fadeOut = false;
        }
    }
    if (coolingDownTime > 0) {
        coolingDownTime -= dt;
    }
}

void Sound_DetectorPlayer::playSound() {
    if (coolingDownTime > 0 || clips.empty()) {
        return;
    }
    const int pick = engine::Random::Shared().RangeExclusive(0, static_cast<int>(clips.size()));
    mSource.clip = clips[static_cast<std::size_t>(pick)];
    mSource.SetVolume(volume);
    mSource.Play();
    fadeOut = false;
    coolingDownTime = coolDownTime;
}

void Sound_DetectorPlayer::fadeOffSound() {
    if (mSource.isPlaying()) {
        fadeOut = true;
    }
}

void Sound_DetectorPlayer::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    if (other.CompareTag("Player")) {
        playSound();
    }
}

void Sound_DetectorPlayer::OnCollisionEnter2D(const engine::physics2d::Collision2D&) {
    playSound();
}

}  // namespace delivery
