#pragma once
// A 2D rigid body on its object: the colliders on the object and below it move with it.
// Dynamic bodies are moved by the physics step (velocity, contacts) and write their pose back
// to the transform; kinematic bodies move only by their velocity or their transform; static
// bodies stay where their transform puts them. Moving the transform of any body teleports it
// at the next step. Speeds are in game units per second, angles in degrees.
//
// Settings take effect when the body is made (at the first step after it is enabled); the
// velocity can be set and read at any time. Disabling the component removes the body.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine::physics2d {

class PhysicsWorld2D;

enum class BodyType2D : std::uint8_t { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDamping = 0;
    bool fixedRotation = false;
    // A fast dynamic body that must not tunnel through thin colliders.
    bool bullet = false;

    Vec2 velocity() const;
    void SetVelocity(Vec2 unitsPerSecond);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Whether it moves faster than a tiny threshold.
    bool IsMoving() const;

    // The Box2D body, null before the first step after it was enabled. For engine/physics2d.
    b2Body* body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    b2Body* body_ = nullptr;
    PhysicsWorld2D* world_ = nullptr;
    // Set before the body exists, applied when it is made.
    Vec2 pendingVelocity_{};
    float pendingAngular_ = 0;
};

}  // namespace engine::physics2d
