#pragma once
// A car of the city's traffic. Parked at its start until its starting zone sends it off, it
// drives along its direction flags at `speed`; a rider in front of it (in its zone) stops it
// with a honk until the rider moves away; a reset zone (layer 10) puts it back at its start,
// still driving; meeting another car (layer 12) lets cars pass the buildings' layer (11) for
// the rest of the game. Its body is moved by its transform, never pushed by contacts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics2d/ContactHandler2D.h"

namespace engine::physics2d {
class Rigidbody2D;
}

namespace delivery {

class Sound_DetectorPlayer;

inline constexpr int CAR_RESET_LAYER = 10;
inline constexpr int BUILDINGS_LAYER = 11;
inline constexpr int CARS_LAYER = 12;

class AICarSettings : public engine::Component, public engine::physics2d::ContactHandler2D {
public:
    engine::Vec3 startingPoint{};
    engine::Vec3 startingRotation{};
    float movingSpeed = 5;
    float speed = 5;
    bool isMove = false;
    bool isTrigger = false;
    bool isForward = false, isRight = false, isLeft = false, isBack = false;
    engine::Handle<Sound_DetectorPlayer> drivingDetect;
    engine::Handle<engine::physics2d::Rigidbody2D> body;

    void reset();
    bool AtStart() const;
    // Puts it exactly at its start without changing whether it drives.
    void JumpToStart();

    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;

protected:
    void Start() override;
    void Update() override;
};

// A zone that starts `car` when the rider rides into it, provided every car of `cars` is
// parked at its start.
class AITrigger : public engine::Component, public engine::physics2d::ContactHandler2D {
public:
    engine::Handle<AICarSettings> car;
    std::vector<engine::Handle<AICarSettings>> cars;
    bool Triggering = false;

    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerStay2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;

protected:
    void Update() override;

private:
    void RiderInside();
};

// A zone that parks its cars when the rider rides into it.
class Junction : public engine::Component, public engine::physics2d::ContactHandler2D {
public:
    std::vector<engine::Handle<AICarSettings>> cars;
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
};

}  // namespace delivery
