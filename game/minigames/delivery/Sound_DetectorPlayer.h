#pragma once
// A sound of the city that answers the rider: one of `clips` (sounds of the "Delivery" group)
// at random when a body tagged "Player" enters its object's trigger zone or anything collides
// with its object's body, at most once per `coolDownTime` seconds; `fadeOffSound()` fades it
// out over `fadeOutDuration`. It plays on the audio source of its object.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics2d/ContactHandler2D.h"

namespace delivery {

class Sound_DetectorPlayer : public engine::Component, public engine::physics2d::ContactHandler2D {
public:
    engine::Handle<engine::AudioSource> mSource;
    std::vector<std::string> clips;
    float coolDownTime = 1;
    float coolingDownTime = 0;
    float volume = 1;
    bool fadeOut = false;
    float fadeOutDuration = 1;

    void playSound();
    void fadeOffSound();

    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;

protected:
    void Update() override;
    void Start() override;
};

}  // namespace delivery
