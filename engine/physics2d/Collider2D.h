#pragma once
// A shape of 2D physics on its object: a solid one that bodies bounce off, or a trigger
// (`isTrigger`) that only reports what enters, stays in and leaves it. It belongs to the
// nearest enabled Rigidbody2D on its object or above it, or, with none, to a static body of
// its own at its object's transform. Its layer and tag are its object's. Sizes are in game
// units, scaled by the object's world scale when the shape is made; `offset` moves the shape
// from its object's position, in the object's frame.
//
// Settings take effect when the shape is made, at the first step after the collider is
// enabled, or after `Rebuild()`. Disabling the component removes the shape.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine::physics2d {

class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float density = 1;
    float friction = 0.2f;
    float restitution = 0;

    // The body it belongs to now, or null (none, or its own static body).
    Rigidbody2D* attachedRigidbody() const;
    // Rebuilds the shape at the next step (after changing its size or settings).
    void Rebuild() { dirty_ = true; }
    bool CompareTag(const char* tag) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A Box2D shape in metres, centred at `centre` (metres, in the body's frame), turned by
    // `angle` radians against the body, with the object's world scale `scale`.
    virtual void MakeShape(const PhysicsWorld2D& world, Vec2 centre, float angle, Vec2 scale,
                           const std::function<void(const b2Shape&)>& use) const = 0;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // when no rigidbody carries it
    bool dirty_ = true;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

protected:
    void MakeShape(const PhysicsWorld2D& world, Vec2 centre, float angle, Vec2 scale,
                   const std::function<void(const b2Shape&)>& use) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void MakeShape(const PhysicsWorld2D& world, Vec2 centre, float angle, Vec2 scale,
                   const std::function<void(const b2Shape&)>& use) const override;
};

}  // namespace engine::physics2d
