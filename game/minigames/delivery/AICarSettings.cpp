/*
 * Drives the delivery game's cars by setting their positions each frame, with contacts and
 * triggers deciding when they run. AITrigger starts its car while the player is inside and the
 * cars it lists stand at their starts. A started car keeps going after the player leaves, until it
 * is back at its start, where AITrigger::Update parks it. Junction sends its whole list back at
 * once.
 */
#include "game/minigames/delivery/AICarSettings.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/Sound_DetectorPlayer.h"
#include "game/minigames/delivery/ZoneTriggers.h"

namespace delivery {
namespace {

// A car this close to its start stands at its start.
constexpr float AT_START = 0.00001f;

}  // namespace

void AICarSettings::Start() {
    // Taken before reset(), which moves the car to these stored values.
    startingPoint = transform().position();
    startingRotation = transform().localEulerAngles();
    isTrigger = false;
    reset();
}

void AICarSettings::reset() {
    isMove = false;
    isTrigger = false;
    JumpToStart();
    speed = movingSpeed;
}

void AICarSettings::JumpToStart() {
    transform().SetPosition(startingPoint);
    transform().SetLocalEulerAngles(startingRotation);
    if (engine::physics2d::Rigidbody2D* b = body.Get()) {
        b->SetVelocity({0, 0});
    }
}

bool AICarSettings::AtStart() const {
    const engine::Vec3 d = transform().position() - startingPoint;
    // JumpToStart restores the stored position, so a returned car passes, while one 0.016 s frame
    // at speed 1 moves it 0.016 and fails.
    return std::fabs(d.x) <= AT_START && std::fabs(d.y) <= AT_START && std::fabs(d.z) <= AT_START;
}

void AICarSettings::Update() {
    // Contacts never push a car: it goes where its driving puts it.
    if (engine::physics2d::Rigidbody2D* b = body.Get()) {
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
    if (!isMove) {
        return;
    }
    // The frame time, smoothed against a single long frame.
    const float dt = static_cast<float>(std::min(time().deltaTime(), 0.1));
    const engine::Vec3 up = transform().up();
    const engine::Vec3 right = transform().right();
    engine::Vec3 move{};
    if (isForward) {
        move += up;
    }
    if (isBack) {
        move -= up;
    }
    if (isLeft) {
        move -= right;
    }
    if (isRight) {
        move += right;
    }
    // Directions add up without normalising: forward plus right is about 1.41 times as fast, and
    // opposite flags cancel. With dt capped at 0.1, a 0.5 s frame at speed 3 moves 0.3, not 1.5.
    transform().SetPosition(transform().position() + move * (speed * dt));
    if (isTrigger) {
        if (Sound_DetectorPlayer* sound = drivingDetect.Get()) {
            sound->fadeOffSound();
        }
    }
}

void AICarSettings::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    const int layer = other.gameObject().layer();
    // Only the position, rotation and velocity go back; isMove is kept, so the car sets off again
    // unless its trigger parks it.
    if (layer == CAR_RESET_LAYER) {
        JumpToStart();
    } else if (layer == CARS_LAYER) {
        if (engine::physics2d::PhysicsWorld2D* world =
                engine::physics2d::PhysicsWorld2D::Current()) {
            // Works on whole layers, so it covers all cars and buildings in this physics world,
            // not just this pair.
            world->IgnoreLayerCollision(CARS_LAYER, BUILDINGS_LAYER);
        }
    }
    if (other.CompareTag(PLAYER_TAG)) {
        // Stops the car through its speed and leaves isMove to the trigger, so the exit handler
        // can resume the drive by restoring movingSpeed.
        speed = 0;
        isTrigger = true;
        if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
            sounds->PlayAudio_Object(gameObject(), sounds->CarHonking, false, 1, 0.6f);
        }
    }
}

void AICarSettings::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    if (other.CompareTag(PLAYER_TAG)) {
        isTrigger = false;
        speed = movingSpeed;
    }
}

void AITrigger::RiderInside() {
    AICarSettings* driven = car.Get();
    if (driven == nullptr) {
        return;
    }
    // One listed car away from its start blocks a new start; empty handles are skipped.
    // OnTriggerStay2D retries while the player waits inside.
    for (const auto& c : cars) {
        if (c && !c->AtStart()) {
            return;
        }
    }
    Triggering = true;
    driven->isMove = true;
}

void AITrigger::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    if (other.CompareTag(PLAYER_TAG)) {
        RiderInside();
    }
}

void AITrigger::OnTriggerStay2D(engine::physics2d::Collider2D& other) {
    if (other.CompareTag(PLAYER_TAG)) {
        RiderInside();
    }
}

void AITrigger::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    if (other.CompareTag(PLAYER_TAG)) {
        Triggering = false;
    }
}

void AITrigger::Update() {
    if (Triggering) {
        return;
    }
    if (AICarSettings* driven = car.Get(); driven != nullptr && driven->AtStart()) {
        driven->isMove = false;
        // Removes the tiny offset AtStart tolerates and restores the rotation.
        driven->JumpToStart();
    }
}

void Junction::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    if (!other.CompareTag(PLAYER_TAG) || cars.empty()) {
        return;
    }
    for (const auto& c : cars) {
        if (c) {
            c->reset();
        }
    }
}

}  // namespace delivery
