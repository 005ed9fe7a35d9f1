/*
 * Switches the minimap between its normal and enlarged size and times the reminder beneath it.
 * EnlargeMinimize chooses the direction from Enlarge, and both directions resize through
 * ApplyScale, which works from a size remembered once. A single timer drives the reminder: Update
 * runs it in a cycle during play, and a change of size moves it to another point of that cycle.
 */
#include "game/minigames/delivery/MiniMapSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {

engine::Handle<MiniMapSetting> MiniMapSetting::instance;

namespace {

constexpr float REMINDER_SHOWN = 2.5f;
constexpr float REMINDER_PERIOD = 10;
// After a return to normal the first reminder comes 2 s later.
constexpr float AFTER_NORMAL = 8;

// Takes a pointer to the clip's member, so the clip is read only once the sound manager is known
// to exist.
void PlayOnEffects(const std::string CityDelivery_SoundManager::*clip) {
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        if (Sound_TrackManager* t = sounds->sfx_track.Get()) {
            t->PlayAudio_Normal(sounds->*clip, false);
        }
    }
}

}  // namespace

void MiniMapSetting::Awake() {
    if (instance && instance.Get() != this) {
        gameObject().Destroy();
        return;
    }
    instance = this;
}

void MiniMapSetting::OnDestroy() {
    // A duplicate destroyed by Awake passes through here too and must not clear the handle of the
    // map in use.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void MiniMapSetting::Start() {
    BackToNormal();
}

void MiniMapSetting::ApplyScale(float scale) {
    scale_ = scale;
    engine::ui::RectTransform* map = MiniMap.Get();
    if (map == nullptr) {
        return;
    }
    // A negative width means the size has not been read yet. It is taken once, before the first
    // scaling, and later scales are applied to it, so repeated taps do not compound.
    if (normalSize_.x < 0) {
        normalSize_ = map->sizeDelta;
    }
    map->sizeDelta = normalSize_ * scale;
}

void MiniMapSetting::BackToNormal() {
    StopAllRoutines();
    // Tested before Enlarge is cleared below, so the sound plays only on a real shrink and not on
    // the call from Start.
    if (Enlarge) {
        PlayOnEffects(&CityDelivery_SoundManager::NormalMap);
    }
    if (engine::ui::Text* remind = Remind.Get()) {
        remind->gameObject().SetActive(false);
    }
    timer = 0;
    ApplyScale(1);
    Enlarge = false;
    timer = AFTER_NORMAL;
}

void MiniMapSetting::EnlargeMap() {
    if (engine::ui::Text* remind = Remind.Get()) {
        remind->gameObject().SetActive(false);
    }
    timer = 0;
    if (engine::ui::RectTransform* map = MiniMap.Get()) {
        if (normalSize_.x < 0) {
            normalSize_ = map->sizeDelta;
        }
        // Guards the division. With a canvas 540 wide and a map 120 wide the scale is 432 / 120 =
        // 3.6, and the height grows by the same factor.
        if (normalSize_.x > 0) {
            ApplyScale(canvasWidth * 0.8f / normalSize_.x);
        }
        engine::Log::Info("Minimap enlarged to " + std::to_string(map->sizeDelta.x) + " wide");
    }
    Enlarge = true;
    PlayOnEffects(&CityDelivery_SoundManager::EnLargeMap);
}

void MiniMapSetting::EnlargeMinimize() {
    if (Enlarge) {
        BackToNormal();
    } else {
        EnlargeMap();
    }
}

void MiniMapSetting::Update() {
    const CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get();
    if (game == nullptr || !game->isPlaying) {
        return;
    }
    engine::ui::Text* remind = Remind.Get();
    // The timer is at 0 after enlarging, so the shrink reminder appears with the next update
    // during play; the text is set again each frame to follow Enlarge.
    if (timer <= REMINDER_SHOWN) {
        if (remind != nullptr) {
            remind->SetText(Enlarge ? "Tap to shrink map" : "Tap to expand map");
            remind->gameObject().SetActive(true);
        }
    } else if (timer < REMINDER_PERIOD) {
        if (remind != nullptr) {
            remind->gameObject().SetActive(false);
        }
    } else {
        if (remind != nullptr) {
            remind->gameObject().SetActive(false);
        }
        timer = 0;
    }
    timer += static_cast<float>(time().deltaTime());
}

}  // namespace delivery
