/*
 * Connects rigidbody and collider components to the physics world and converts between game units
 * and degrees on their side and metres and radians on Box2D's. Enabling a component registers it
 * with the current world, whose next step makes the Box2D object; until then velocities are held
 * in pending fields. The step calls MakeShape to get a collider's geometry.
 */
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::physics2d {

Vec2 Rigidbody2D::velocity() const {
    if (body_ == nullptr || world_ == nullptr) {
        return pendingVelocity_;
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    return {world_->ToUnits(v.x), world_->ToUnits(v.y)};
}

void Rigidbody2D::SetVelocity(Vec2 unitsPerSecond) {
    // Kept even when a body exists, but needed when none does: the step that makes the body starts
    // it with this value.
    pendingVelocity_ = unitsPerSecond;
    if (body_ != nullptr && world_ != nullptr) {
        body_->SetLinearVelocity(
            {world_->ToMeters(unitsPerSecond.x), world_->ToMeters(unitsPerSecond.y)});
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ != nullptr ? body_->GetAngularVelocity() * kRadToDeg : pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngular_ = degreesPerSecond;
    if (body_ != nullptr) {
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

bool Rigidbody2D::IsMoving() const {
    const Vec2 v = velocity();
    return std::hypot(v.x, v.y) > 1e-3f || std::fabs(angularVelocity()) > 1e-3f;
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) {
        world->Register(*this);
    }
}

void Rigidbody2D::OnDisable() {
    // Null when no world was current on enabling, or when the world was destroyed first and
    // cleared the pointer.
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (fixture_ == nullptr) {
        return nullptr;
    }
    // A collider's own static body carries no user pointer, so it gives null here.
    return reinterpret_cast<Rigidbody2D*>(fixture_->GetBody()->GetUserData().pointer);
}

bool Collider2D::CompareTag(const char* tag) const {
    return gameObject().tag() == tag;
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) {
        world->Register(*this);
    }
}

void Collider2D::OnDisable() {
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void BoxCollider2D::MakeShape(const PhysicsWorld2D& world, Vec2 centre, float angle, Vec2 scale,
                              const std::function<void(const b2Shape&)>& use) const {
    b2PolygonShape shape;
    // SetAsBox takes half extents. At 100 units per metre, a size of 4 scaled by 2 is 0.08 m wide,
    // so hx is 0.04; a size of 0 is raised to 0.005 so that the polygon keeps an area.
    const float hx = std::max(world.ToMeters(size.x * scale.x) * 0.5f, 0.005f);
    const float hy = std::max(world.ToMeters(size.y * scale.y) * 0.5f, 0.005f);
    shape.SetAsBox(hx, hy, {centre.x, centre.y}, angle);
    use(shape);
}

void CircleCollider2D::MakeShape(const PhysicsWorld2D& world, Vec2 centre, float /*angle*/,
                                 Vec2 scale, const std::function<void(const b2Shape&)>& use) const {
    b2CircleShape shape;
    shape.m_p = {centre.x, centre.y};
    // A circle cannot be stretched, so the larger scale counts: radius 0.5 at scale (2, 1) becomes
    // 1 unit.
    shape.m_radius = std::max(world.ToMeters(radius * std::max(scale.x, scale.y)), 0.005f);
    use(shape);
}

}  // namespace engine::physics2d
