/*
 * Steps a Box2D world in time with the game objects and reports contacts to their components.
 * Components register themselves, but their bodies and fixtures are made inside Step, which first
 * brings Box2D up to date with the transforms, then simulates, then writes poses back. Box2D's
 * contact callbacks only queue events; Step hands them out once the simulation is done. The Box2D
 * objects point back to their components through user data, so unregistering must clear the
 * pointers on both sides.
 */
#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactHandler2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::physics2d {
namespace {

// The world that newly enabled components join. Each new world takes this place and remembers the
// one before it, which its destructor puts back if it is still current.
PhysicsWorld2D* current = nullptr;

// A pose this close to the body's own is the body's: the transform was not moved.
constexpr float POSITION_TOLERANCE = 1e-4f;  // game units
constexpr float ANGLE_TOLERANCE = 1e-5f;     // radians

b2BodyType ToBox2D(BodyType2D type) {
    switch (type) {
        case BodyType2D::Dynamic:
            return b2_dynamicBody;
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            break;
    }
    return b2_staticBody;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

float ZRadians(const Transform& t) {
    return t.eulerAngles().z * kDegToRad;
}

float AngleGap(float a, float b) {
    // The remainder brings the difference into -pi to pi, so whole turns do not count: 6.27
    // against 0.01 differs by 6.26, which becomes about -0.023 and gives a gap of 0.023. A body's
    // angle can grow past a full turn, while the transform may report the same pose as a smaller
    // angle.
    const float d = std::remainder(a - b, 2.0f * 3.14159265358979f);
    return std::fabs(d);
}

bool InRange(int layer) {
    return layer >= 0 && layer < LAYER_COUNT;
}

// The nearest enabled rigidbody with a body on the collider's object or above it.
Rigidbody2D* CarrierOf(const Collider2D& collider) {
    for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
        for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>()) {
            // A rigidbody whose body has not been made is passed over, so Step makes the bodies
            // before it looks for carriers.
            if (rb->isActiveAndEnabled() && rb->body() != nullptr) {
                return rb;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Holds the Box2D world and acts as its contact listener and filter. The lists of bodies and
// colliders are the registered components, not owned here; `pending` holds events not yet told,
// and `touching` the pairs whose Enter has been handled and whose Exit has not.
struct PhysicsWorld2D::Impl final : b2ContactListener, b2ContactFilter {
    enum class Phase { Enter, Exit };
    // One queued event. The raw keys are only compared, never followed, so an Exit still finds its
    // pair when a collider is gone; the handles are what is used to reach the colliders.
    struct Pending {
        Phase phase;
        Collider2D* keyA;  // identity of the pair, valid or not
        Collider2D* keyB;
        Handle<Collider2D> a, b;
        bool trigger;
        Vec2 relativeVelocity;  // of b against a, game units per second
    };
    struct Pair {
        Collider2D* keyA;
        Collider2D* keyB;
        Handle<Collider2D> a, b;
        bool trigger;
        bool fresh;  // began this step: no stay yet
    };

    Impl(PhysicsWorld2D& world2d, b2Vec2 gravity) : owner(world2d), world(gravity) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        if (a == nullptr || b == nullptr) {
            return true;
        }
        const int la = a->gameObject().layer();
        const int lb = b->gameObject().layer();
        // Layers outside the range collide with everything. The range checks come first because
        // GetIgnoreLayerCollision throws for such a layer.
        return !(InRange(la) && InRange(lb) && owner.GetIgnoreLayerCollision(la, lb));
    }

    void BeginContact(b2Contact* contact) override { Queue(Phase::Enter, contact); }
    void EndContact(b2Contact* contact) override { Queue(Phase::Exit, contact); }

    // Box2D also reports the end of a contact when a touching fixture or body is destroyed, so
    // events can arrive between steps; they wait here for the next drain.
    void Queue(Phase phase, b2Contact* contact) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (a == nullptr || b == nullptr) {
            return;
        }
        // Read now because the velocities may have changed by the time handlers run. With a moving
        // at 2 and b at -1 along x, the result is -3.
        const b2Vec2 rel = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
        pending.push_back({phase,
                           a,
                           b,
                           Handle<Collider2D>(a),
                           Handle<Collider2D>(b),
                           fa->IsSensor() || fb->IsSensor(),
                           {owner.ToUnits(rel.x), owner.ToUnits(rel.y)}});
    }

    PhysicsWorld2D& owner;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Pending> pending;
    std::vector<Pair> touching;
};

namespace {

enum class Kind { Enter, Stay, Exit };

// Tells `self`'s object (and its body's object) that `other` entered, stays or left.
void Tell(Collider2D* self, Collider2D* other, Rigidbody2D* carrier, bool trigger, Kind kind,
          Vec2 relativeVelocity) {
    if (self == nullptr || other == nullptr) {
        return;
    }
    // Listeners are gathered before the first call, so a handler that adds a component does not
    // disturb the walk over the object's components. They are kept as Component pointers because
    // the enabled check needs that type.
    std::vector<Component*> listeners;
    auto collect = [&listeners](const GameObject& object) {
        for (const auto& c : object.components()) {
            if (dynamic_cast<ContactHandler2D*>(c.get()) != nullptr) {
                listeners.push_back(c.get());
            }
        }
    };
    collect(self->gameObject());
    // When the body sits on the collider's own object, collecting again would tell each listener
    // twice.
    if (carrier != nullptr && &carrier->gameObject() != &self->gameObject()) {
        collect(carrier->gameObject());
    }
    const Collision2D collision{self, other, relativeVelocity};
    for (Component* c : listeners) {
        // Checked just before each call, so a listener disabled by an earlier handler hears
        // nothing.
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        auto* handler = dynamic_cast<ContactHandler2D*>(c);
        if (trigger) {
            if (kind == Kind::Enter) {
                handler->OnTriggerEnter2D(*other);
            } else if (kind == Kind::Stay) {
                handler->OnTriggerStay2D(*other);
            } else {
                handler->OnTriggerExit2D(*other);
            }
        } else if (kind == Kind::Enter) {
            handler->OnCollisionEnter2D(collision);
        } else if (kind == Kind::Stay) {
            handler->OnCollisionStay2D(collision);
        } else {
            handler->OnCollisionExit2D(collision);
        }
    }
}

void TellBoth(Collider2D* a, Collider2D* b, bool trigger, Kind kind, Vec2 relativeVelocity) {
    Tell(a, b, a != nullptr ? a->attachedRigidbody() : nullptr, trigger, kind, relativeVelocity);
    // The second side sees the motion the other way round: if a was told -3, b is told 3.
    Tell(b, a, b != nullptr ? b->attachedRigidbody() : nullptr, trigger, kind,
         relativeVelocity * -1.0f);
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(WorldSettings2D settings)
    : settings_(settings),
      impl_(std::make_unique<Impl>(*this, b2Vec2(settings.gravity.x / settings.unitsPerMeter,
                                                 settings.gravity.y / settings.unitsPerMeter))) {
    // Written as a negation so that NaN is refused too. The throw comes before `current` changes,
    // so a failed construction leaves the earlier world in place.
    if (!(settings_.unitsPerMeter > 0)) {
        throw std::invalid_argument("unitsPerMeter must be positive");
    }
    previous_ = current;
    current = this;
}

PhysicsWorld2D::~PhysicsWorld2D() {
    impl_->world.SetContactListener(nullptr);
    // Components may outlive the world. With these pointers cleared, their later OnDisable does
    // nothing and their velocity calls use the pending values.
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (Collider2D* c : impl_->colliders) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->world_ = nullptr;
    }
    if (current == this) {
        current = previous_;
    }
}

PhysicsWorld2D* PhysicsWorld2D::Current() {
    return current;
}

void PhysicsWorld2D::Install(Engine& engine) {
    engine.AddSystem(Engine::Stage::FixedStep,
                     [this](Engine& e) { Step(static_cast<float>(e.fixedDeltaTime())); });
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    impl_->world.SetGravity({ToMeters(gravity.x), ToMeters(gravity.y)});
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        throw std::out_of_range("collision layers run from 0 to 31");
    }
    // Both orders are stored because Box2D may present a pair either way round: ignoring 3 and 5
    // sets [3][5] and [5][3].
    ignored_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = ignore;
    ignored_[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = ignore;
    Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
    if (!InRange(a) || !InRange(b)) {
        throw std::out_of_range("collision layers run from 0 to 31");
    }
    return ignored_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

// Box2D does not ask the filter again for contacts it already has. Flagging each fixture makes the
// next step ask ShouldCollide again, so pairs now ignored come apart and pairs now allowed can
// meet.
void PhysicsWorld2D::Refilter() {
    for (b2Body* body = impl_->world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            f->Refilter();
        }
    }
}

// Includes the static bodies made for colliders that have no rigidbody.
std::size_t PhysicsWorld2D::bodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

// Finds shapes as the last step left them; a collider enabled since then has no fixture yet.
// Triggers are found as well as solid shapes.
std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vec2 point) {
    const b2Vec2 p{ToMeters(point.x), ToMeters(point.y)};
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            // The box query only compares bounding boxes, so the exact shape is tested here.
            if (fixture->TestPoint(p)) {
                if (Collider2D* c = ColliderOf(fixture)) {
                    found.push_back(c);
                }
            }
            // True asks Box2D to go on to the next fixture; false would end the search at the
            // first one.
            return true;
        }
    } query;
    query.p = p;
    b2AABB box;
    // A millimetre each way gives the query a box with some area around the point.
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    impl_->world.QueryAABB(&query, box);
    return query.found;
}

void PhysicsWorld2D::Register(Rigidbody2D& body) {
    body.world_ = this;
    impl_->bodies.push_back(&body);
}

void PhysicsWorld2D::Unregister(Rigidbody2D& rb) {
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), &rb), list.end());
    if (rb.body_ != nullptr) {
        for (Collider2D* c : impl_->colliders) {
            if (c->fixture_ != nullptr && c->fixture_->GetBody() == rb.body_) {
                // DestroyBody below frees the body's fixtures as well, so pointers to them must go
                // first. At the next step these colliders find another carrier or get a static
                // body of their own.
                c->fixture_ = nullptr;
            }
        }
        const b2Vec2 v = rb.body_->GetLinearVelocity();
        // Saved before the body goes, so a rigidbody enabled again starts with the linear velocity
        // it had.
        rb.pendingVelocity_ = {ToUnits(v.x), ToUnits(v.y)};
        impl_->world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    rb.world_ = nullptr;
}

void PhysicsWorld2D::Register(Collider2D& collider) {
    collider.world_ = this;
    collider.dirty_ = true;
    impl_->colliders.push_back(&collider);
}

void PhysicsWorld2D::Unregister(Collider2D& c) {
    auto& list = impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (c.fixture_ != nullptr) {
        // The fixture goes before the body that may own it: destroying the own body first would
        // free the fixture and leave this pointer dangling. Contacts that end here queue their
        // Exit events.
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }
    if (c.ownBody_ != nullptr) {
        impl_->world.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.world_ = nullptr;
}

// The order matters: shapes need the bodies made just before them, poses are read back only after
// the simulation, and handlers come last because Box2D does not allow bodies or fixtures to be
// made or destroyed while it steps.
void PhysicsWorld2D::Step(float seconds) {
    Impl& m = *impl_;
    auto poseOf = [this](const Transform& t) {
        const Vec3 p = t.position();
        return std::make_pair(b2Vec2(ToMeters(p.x), ToMeters(p.y)), ZRadians(t));
    };
    auto follow = [this, &poseOf](b2Body* body, const Transform& t) {
        const auto [p, angle] = poseOf(t);
        const b2Vec2 d = body->GetPosition() - p;
        // Poses written back by the last step return with small rounding errors. Without the
        // tolerances those would count as moves, and each step would reset and wake resting
        // bodies.
        if (ToUnits(d.Length()) > POSITION_TOLERANCE ||
            AngleGap(body->GetAngle(), angle) > ANGLE_TOLERANCE) {
            body->SetTransform(p, angle);
            body->SetAwake(true);
        }
    };

    // Bodies made or moved by their transforms.
    for (Rigidbody2D* rb : m.bodies) {
        // The settings below are read only when the body is made; for an existing body this loop
        // passes on just the pose.
        if (rb->body_ == nullptr) {
            const auto [p, angle] = poseOf(rb->transform());
            b2BodyDef def;
            def.type = ToBox2D(rb->bodyType);
            def.position = p;
            def.angle = angle;
            def.gravityScale = rb->gravityScale;
            def.linearDamping = rb->linearDamping;
            def.fixedRotation = rb->fixedRotation;
            def.bullet = rb->bullet;
            def.linearVelocity = {ToMeters(rb->pendingVelocity_.x),
                                  ToMeters(rb->pendingVelocity_.y)};
            def.angularVelocity = rb->pendingAngular_ * kDegToRad;
            def.userData.pointer = reinterpret_cast<std::uintptr_t>(rb);
            rb->body_ = m.world.CreateBody(&def);
        } else {
            follow(rb->body_, rb->transform());
        }
    }
    // Shapes onto the body that carries them now.
    for (Collider2D* c : m.colliders) {
        // Looked up at each step, since a change of parent or a rigidbody being enabled or
        // disabled can give the collider another carrier.
        Rigidbody2D* carrier = CarrierOf(*c);
        b2Body* target = carrier != nullptr ? carrier->body_ : nullptr;
        if (target == nullptr) {
            if (c->ownBody_ == nullptr) {
                const auto [p, angle] = poseOf(c->transform());
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = p;
                def.angle = angle;
                c->ownBody_ = m.world.CreateBody(&def);
            } else {
                follow(c->ownBody_, c->transform());
            }
            target = c->ownBody_;
        }
        // A shape already on the right body is left alone, even if its object has moved or been
        // scaled relative to that body; such a change needs Rebuild() to show.
        if (c->fixture_ != nullptr && c->fixture_->GetBody() == target && !c->dirty_) {
            continue;
        }
        // Removing a touching fixture queues an Exit, and if the new one touches during the
        // simulation below, an Enter follows it in the queue. A rebuild can therefore look like
        // leaving and entering again.
        if (c->fixture_ != nullptr) {
            c->fixture_->GetBody()->DestroyFixture(c->fixture_);
            c->fixture_ = nullptr;
        }
        // A rigidbody has taken over, so the static body is no longer needed. Its fixture was
        // destroyed just above.
        if (c->ownBody_ != nullptr && target != c->ownBody_) {
            m.world.DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        const Transform& t = c->transform();
        // The offset goes from the object's frame to the game world and then into the body's
        // frame. At 100 units per metre, with object and body unturned and unscaled at x = 200, an
        // offset of 50 gives 250, or 2.5 m, and so 0.5 m from the body.
        const Vec3 centre = t.TransformPoint({c->offset.x, c->offset.y, 0});
        const b2Vec2 local = target->GetLocalPoint({ToMeters(centre.x), ToMeters(centre.y)});
        const Vec3 scale = t.lossyScale();
        // The angle is the collider's turn relative to its body, about 0 when both share an
        // object. Absolute scales keep the sizes of a mirrored object positive.
        c->MakeShape(*this, {local.x, local.y}, ZRadians(t) - target->GetAngle(),
                     {std::fabs(scale.x), std::fabs(scale.y)}, [&](const b2Shape& shape) {
                         b2FixtureDef def;
                         def.shape = &shape;
                         def.isSensor = c->isTrigger;
                         def.density = c->density;
                         def.friction = c->friction;
                         def.restitution = c->restitution;
                         def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
                         // CreateFixture copies the shape, so MakeShape can pass one that lives on
                         // its stack.
                         c->fixture_ = target->CreateFixture(&def);
                     });
        c->dirty_ = false;
    }

    m.world.Step(seconds, settings_.velocityIterations, settings_.positionIterations);

    // Moving bodies carry their objects.
    for (Rigidbody2D* rb : m.bodies) {
        b2Body* body = rb->body_;
        if (body == nullptr || body->GetType() == b2_staticBody || !body->IsAwake()) {
            continue;
        }
        Transform& t = rb->transform();
        const Vec3 old = t.position();
        const b2Vec2 p = body->GetPosition();
        // Box2D knows only x and y, so the object's depth is carried over, as are the x and y
        // angles below.
        t.SetPosition({ToUnits(p.x), ToUnits(p.y), old.z});
        if (!rb->fixedRotation) {
            const Vec3 e = t.eulerAngles();
            t.SetEulerAngles({e.x, e.y, body->GetAngle() * kRadToDeg});
        }
    }

    // What began and ended, then what stays.
    auto drain = [&m] {
        // Handlers may disable or destroy colliders, which appends Exit events to this same list.
        // Walking by index and copying each event keeps the loop valid when the list reallocates,
        // and the added events are handled in the same pass.
        for (std::size_t i = 0; i < m.pending.size(); ++i) {
            const Impl::Pending e = m.pending[i];
            const bool enter = e.phase == Impl::Phase::Enter;
            if (enter) {
                m.touching.push_back({e.keyA, e.keyB, e.a, e.b, e.trigger, true});
            } else {
                // The pair is removed before its Exit is told, so it gets no Stay afterwards. A
                // pair that begins and ends within one step is told Enter, then Exit, and no Stay.
                auto& pairs = m.touching;
                pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                           [&e](const Impl::Pair& p) {
                                               return p.keyA == e.keyA && p.keyB == e.keyB;
                                           }),
                            pairs.end());
            }
            TellBoth(e.a.Get(), e.b.Get(), e.trigger, enter ? Kind::Enter : Kind::Exit,
                     e.relativeVelocity);
        }
        m.pending.clear();
    };
    drain();
    const std::vector<Impl::Pair> staying = m.touching;
    for (const Impl::Pair& p : staying) {
        // A pair that began in this step has just had its Enter; its first Stay comes with the
        // next step, once the flag is cleared below. Stay events carry a zero relative velocity.
        if (!p.fresh) {
            TellBoth(p.a.Get(), p.b.Get(), p.trigger, Kind::Stay, {});
        }
    }
    for (Impl::Pair& p : m.touching) {
        p.fresh = false;
    }
    // Stay handlers may have ended contacts by removing colliders; draining again tells those
    // Exits now instead of at the next step.
    drain();
}

}  // namespace engine::physics2d
