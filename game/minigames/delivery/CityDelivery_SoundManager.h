#pragma once
// The delivery game's sounds: the clip names (sounds of the "Delivery" group) and the eight
// tracks they play on. The five game tracks (bike, bike effects, food, spoiling warning,
// clock) are muted by a pause and stopped by a reset; music, effects and buttons are not.
// The first one made is `instance`. The tracks are components of child objects, which the
// scene wires; this holds handles only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace delivery {

class Sound_TrackManager;

class CityDelivery_SoundManager : public engine::Component {
public:
    static engine::Handle<CityDelivery_SoundManager> instance;

    std::string Riding = "Riding", Turning = "Turning", EnLargeMap = "EnLargeMap",
                NormalMap = "NormalMap", NewFoodAvailable = "NewFoodAvailable",
                WrappingFood = "WrappingFood", MainFoodPickUp = "MainFoodPickUp",
                MainFoodDelivered = "MainFoodDelivered", DessertPickUp = "DessertPickUp",
                DessertDelivered = "DessertDelivered", Delivering = "Delivering",
                Expiring = "Expiring", Expired = "Expired", MotorHonking = "MotorHonking",
                CarHonking = "CarHonking", CarMoving = "CarMoving", TimeEndingUp = "TimeEndingUp",
                HighScore = "HighScore", buttonSound = "buttonSound", BGM = "BGM";

    engine::Handle<Sound_TrackManager> sfx_track, bgm_track, bike_track, sfx_bike_track,
        sfx_food_track, food_expiring_track, time_track, ui_sfx_track;

    // The music, looped at half volume.
    void Activate();
    // The button's click, every game track stopped, the music stopped.
    void deActivate();
    void muteAllGame(bool isMuted);
    void resetSound();
    // Plays `clip` on `object` through a track of its own (added when missing).
    void PlayAudio_Object(engine::GameObject& object, const std::string& clip, bool loop,
                          float coolDown, float volume);
    void PlayAudio() {}
    void StopPlayAudio() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <typename Visit>
    void ForGameTracks(Visit visit);
};

}  // namespace delivery
