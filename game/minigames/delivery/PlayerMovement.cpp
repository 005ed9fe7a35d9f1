/*
 * Turns the joystick's push into the rider's velocity, picture angle and riding sound, once a
 * frame while a run is playing. A push raises the speed and records the velocity in maxVelo;
 * without a push the body coasts down from that record. One timer drives the ramp and another the
 * coast, and each branch clears the other's. The angle also passes through checkDir to setDir,
 * which sounds a change of facing.
 */
#include "game/minigames/delivery/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Joystick.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {
namespace {

// The clamp lets callers pass timers that overshoot: 2.01 over 2 seconds counts as 1, so the speed
// stops at its target.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

CityDelivery_SoundManager* Sounds() {
    return CityDelivery_SoundManager::instance.Get();
}

}  // namespace

void PlayerMovement::Start() {
    StartingPosition = transform().position();
    StartingRotation = transform().localEulerAngles();
    if (!rb) {
        rb = gameObject().GetComponent<engine::physics2d::Rigidbody2D>();
    }
}

void PlayerMovement::reset() {
    transform().SetPosition(StartingPosition);
    transform().SetLocalEulerAngles(StartingRotation);
    if (engine::Transform* child = transform().GetChild(0)) {
        child->SetLocalEulerAngles({0, 0, 0});
    }
    // Set directly, not through setDir, so putting the rider back makes no turning sound. Angle 90
    // is up, which the picture shows at 0.
    currentDir = 2;
    theBikeRotation = 90;
    currentSpeed = 0;
    movingDuration = 0;
    stopingDuration = 0;
    maxVelo = {0, 0};
    if (engine::physics2d::Rigidbody2D* body = rb.Get()) {
        body->SetVelocity({0, 0});
    }
}

void PlayerMovement::Update() {
    const CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get();
    if (game == nullptr) {
        return;
    }
    engine::physics2d::Rigidbody2D* body = rb.Get();
    if (!game->isPlaying) {
        if (body != nullptr) {
            body->SetVelocity({0, 0});
        }
        return;
    }
    const engine::ui::Joystick* stick = theJoyStick.Get();
    Hori = stick != nullptr ? stick->horizontal() : 0;
    Vert = stick != nullptr ? stick->vertical() : 0;
    movementUpdate(Hori, Vert);
}

void PlayerMovement::movementUpdate(float hori, float vert) {
    const auto dt = static_cast<float>(time().deltaTime());
    engine::physics2d::Rigidbody2D* body = rb.Get();
    // Any push steers, the diagonals included: up and left held together (-0.71, 0.71) is a
    // push up-left, not none, though its two axes add up to nothing.
    if (hori != 0 || vert != 0) {
        if (movingDuration < toMaxSpeedDuration) {
            movingDuration += dt;
        }
        const float squared = hori * hori + vert * vert;
        // The test is on the squared length, so full speed begins at a push of about 0.71: (0.6,
        // 0.3) gives 0.45 and a target of 100, (0.8, 0) gives 0.64 and 200.
        const float target = averageSpeed * (squared < 0.5f ? speedRatio : speedRatio_max);
        // Eases from the speed reached so far, so it climbs faster than a straight ramp; once the
        // timer is full, a change of push takes effect at once.
        currentSpeed = Lerp(currentSpeed, target, movingDuration / toMaxSpeedDuration);
        const float length = std::sqrt(squared);
        const engine::Vec2 velocity{hori / length * currentSpeed, vert / length * currentSpeed};
        if (body != nullptr) {
            body->SetVelocity(velocity);
        }
        theBikeRotation = std::atan2(vert, hori) * engine::kRadToDeg;
        checkDir();
        if (engine::GameObject* picture = theSprite.Get()) {
            picture->transform().SetEulerAngles({0, 0, theBikeRotation - 90});
        }
        stopingDuration = 0;
        maxVelo = body != nullptr ? body->velocity() : velocity;
        if (CityDelivery_SoundManager* sounds = Sounds()) {
            if (Sound_TrackManager* t = sounds->bike_track.Get()) {
                t->PlayAudio_VolumeUp(sounds->Riding, 3);
            }
        }
        return;
    }
    if (body != nullptr && body->IsMoving()) {
        stopingDuration += dt;
        const float t = std::clamp(stopingDuration / stopDuration, 0.0f, 1.0f);
        // Measured from the fixed maxVelo, so the slowdown is even: 200 units a second are down to
        // 100 after 1.5 of the 3 seconds.
        body->SetVelocity({Lerp(maxVelo.x, 0, t), Lerp(maxVelo.y, 0, t)});
        currentSpeed = Lerp(currentSpeed, 0, t);
    } else {
        currentSpeed = 0;
    }
    movingDuration = 0;
    if (CityDelivery_SoundManager* sounds = Sounds()) {
        if (Sound_TrackManager* t = sounds->bike_track.Get()) {
            t->PlayAudio_VolumeDown(1);
        }
    }
}

// Only angles less than 15 degrees from an axis choose a facing; between them the old one stays,
// so a wavering diagonal does not flip it. After 80 (up), 45 keeps 2 and 10 gives 1.
void PlayerMovement::checkDir() {
    const float a = std::fabs(theBikeRotation);
    int dir = currentDir;
    if (a < 15) {
        dir = 1;
    } else if (a > 75 && a < 105) {
        dir = theBikeRotation > 0 ? 2 : 4;
    } else if (a > 165) {
        dir = 3;
    }
    setDir(dir);
}

void PlayerMovement::setDir(int dir) {
    if (dir == currentDir) {
        return;
    }
    currentDir = dir;
    if (CityDelivery_SoundManager* sounds = Sounds()) {
        if (Sound_TrackManager* t = sounds->sfx_bike_track.Get()) {
            t->PlayAudio_Normal(sounds->Turning, false, 0.7f);
            // Set on each change, even when the play was refused, so quick turns prolong the
            // silence. The pick-up honk uses this track too and is refused meanwhile.
            t->setCoolDown(1);
        }
    }
}

}  // namespace delivery
