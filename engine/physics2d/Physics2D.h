#pragma once
// The 2D physics world: rigid bodies, boxes and circles, solid contacts and trigger areas with
// enter, stay and exit callbacks, collision layers and a layer matrix, on Box2D. Box2D is
// private to engine/physics2d: nothing outside includes its headers.
//
// Usage: the app (or a test) makes one PhysicsWorld2D after the Engine and calls `Install`,
// which steps it in Stage::FixedStep, so it runs as often as the engine's fixed step fits the
// scaled time (never at time scale 0). Objects get a Rigidbody2D (dynamic, kinematic or
// static) and colliders (BoxCollider2D, CircleCollider2D) on the same object or below it; a
// collider with no body above it is fixed in place (a static body of its own).
//
// Units: positions, sizes and speeds are in the game's units (the transform's x and y; the
// z rotation is the body's angle); `unitsPerMeter` converts them into Box2D's metres, which
// behave best for objects of 0.1 to 10 m.
//
// One step: components' changes are applied (bodies and colliders made, removed or moved to
// their object's transform when the transform moved), Box2D steps, moving bodies write their
// pose back to their transform, then the step's contacts are told, in the order they began
// or ended: enter and exit, then stay for every pair still touching that did not just begin.
// A pair is a trigger pair when either collider is a trigger. Handlers (ContactHandler2D on
// the collider's object, and on its body's object when that is another one) may enable,
// disable or destroy anything; a pair whose collider goes away reports its exit to the
// side that is left.
//
// As in Box2D, at least one body of a pair must be dynamic: kinematic and static bodies
// never touch each other. Which layers meet is the layer matrix (all pairs by default); the
// layer of an object is read when a pair first overlaps, and changing the matrix refilters
// every collider at once.
//
// The world owns the Box2D world; components refer to it through `Current()` and must not be
// used after it has gone (it detaches them in its destructor). Main thread only.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace engine::physics2d {

class Collider2D;
class Rigidbody2D;

inline constexpr int LAYER_COUNT = 32;

struct WorldSettings2D {
    // Game units in one Box2D metre.
    float unitsPerMeter = 32.0f;
    // In game units per second squared; none by default (top-down games).
    Vec2 gravity{0, 0};
    int velocityIterations = 8;
    int positionIterations = 3;
};

class PhysicsWorld2D {
public:
    explicit PhysicsWorld2D(WorldSettings2D settings = {});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The world components register with: the latest one made that still exists.
    static PhysicsWorld2D* Current();

    // Steps in Stage::FixedStep of `engine`, which must outlive the world's use.
    void Install(Engine& engine);
    // One step of `seconds` (Install calls it with the engine's fixed step).
    void Step(float seconds);

    const WorldSettings2D& settings() const { return settings_; }
    void SetGravity(Vec2 gravity);

    // Whether colliders on layers `a` and `b` touch (symmetric). Layers outside 0..31 are
    // refused with std::out_of_range.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Colliders touching a point, in game units; triggers included.
    std::vector<Collider2D*> OverlapPoint(Vec2 point);

    // Bodies in the Box2D world now (colliders without a body have one of their own).
    std::size_t bodyCount() const;

    // Used by the components.
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    float ToMeters(float units) const { return units / settings_.unitsPerMeter; }
    float ToUnits(float meters) const { return meters * settings_.unitsPerMeter; }

    struct Impl;

private:
    void Refilter();

    WorldSettings2D settings_;
    std::array<std::bitset<LAYER_COUNT>, LAYER_COUNT> ignored_{};
    std::unique_ptr<Impl> impl_;
    PhysicsWorld2D* previous_ = nullptr;
};

}  // namespace engine::physics2d
