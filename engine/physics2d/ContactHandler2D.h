#pragma once
// Implemented by components that want to hear about 2D contacts of their object's colliders
// (or of the colliders of the body on their object). The physics step calls these after
// Box2D has stepped, never inside it, so handlers may change anything. `other` is the
// collider on the other side; a collision also names this side's collider and the contact's
// relative speed.

#include "engine/core/Math.h"

namespace engine::physics2d {

class Collider2D;

struct Collision2D {
    Collider2D* collider = nullptr;  // this side's
    Collider2D* other = nullptr;
    Vec2 relativeVelocity{};  // game units per second, of the other side against this one
};

class ContactHandler2D {
public:
    virtual ~ContactHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine::physics2d
