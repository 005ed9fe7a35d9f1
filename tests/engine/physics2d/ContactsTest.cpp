// 2D physics as the game relies on it: triggers and collisions report enter, stay and exit to
// components of both sides, layers and the layer matrix decide which colliders meet, bodies
// move in game units and carry their transforms, and nothing steps while time stands still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactHandler2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::physics2d {
namespace {

using Journal = std::vector<std::string>;

// Writes "<object>: <event> <other object>" for every contact callback.
class ContactRecorder : public Component, public ContactHandler2D {
public:
    // The journal is kept by reference and shared by the recorders of a test, so it has to outlive
    // them.
    explicit ContactRecorder(Journal& journal) : journal_(journal) {}
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger-enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("trigger-stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("collision-enter", *c.other); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("collision-stay", *c.other); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("collision-exit", *c.other); }

private:
    // The listener's name comes first and the touched object's second, so one contact seen from
    // both sides gives two different lines.
    void Note(const char* what, const Collider2D& other) {
        journal_.push_back(gameObject().name() + ": " + what + " " + other.gameObject().name());
    }
    Journal& journal_;
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr double STEP = 0.02;

    // The journal is declared ahead of the engine, so it is destroyed after the engine and the
    // objects whose recorders write to it.
    Journal journal;
    ManualClock clock;
    Engine engine{clock};
    // The settings are filled in by a lambda because the world takes them at construction. At 32
    // units per metre a ball of radius 8 is a quarter of a metre in radius.
    PhysicsWorld2D world{[] {
        WorldSettings2D s;
        s.unitsPerMeter = 32;
        return s;
    }()};
    Scene& scene = engine.CreateScene("Test");

    // Connects the world to the engine before the test body runs, so that stepping the engine
    // steps the physics too.
    void SetUp() override { world.Install(engine); }

    // Builds a round object with a body, a collider and a recorder. Rotation is fixed, so contacts
    // cannot set it spinning. The scene owns the object; the returned reference is good only until
    // it is destroyed.
    GameObject& Ball(const std::string& name, Vec2 at, float radius, BodyType2D type,
                     bool trigger = false) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.bodyType = type;
        rb.fixedRotation = true;
        auto& shape = o.AddComponent<CircleCollider2D>();
        shape.radius = radius;
        shape.isTrigger = trigger;
        o.AddComponent<ContactRecorder>(journal);
        return o;
    }

    // A box with no body: fixed in place.
    GameObject& Box(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& shape = o.AddComponent<BoxCollider2D>();
        shape.size = size;
        shape.isTrigger = trigger;
        o.AddComponent<ContactRecorder>(journal);
        return o;
    }

    void Steps(int n) { engine.StepFrames(clock, n, STEP); }

    // Compares whole lines, so a count covers one event between two named objects in one
    // direction.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
    // What `object` heard, without stays, which repeat every step.
    Journal Changes(const std::string& object) const {
        Journal out;
        for (const auto& line : journal) {
            // The colon is part of the prefix so that one name cannot match a longer name that
            // begins with it. "-stay" covers both trigger and collision stays.
            if (line.starts_with(object + ":") && line.find("-stay") == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
};

TEST_F(PhysicsTest, ARiderCrossingAZoneEntersStaysAndLeavesOnBothSides) {
    GameObject& rider = Ball("Rider", {0, 0}, 8, BodyType2D::Dynamic);
    Box("Zone", {100, 0}, {40, 40}, true);
    Steps(1);
    rider.GetComponent<Rigidbody2D>()->SetVelocity({100, 0});
    Steps(100);  // two seconds: from x 0 to x 200, through the zone at 80..120

    // Comparing the whole list shows more than two counts would: exactly one enter and one exit,
    // in that order.
    EXPECT_EQ(Changes("Rider"), (Journal{"Rider: trigger-enter Zone", "Rider: trigger-exit Zone"}));
    EXPECT_EQ(Changes("Zone"), (Journal{"Zone: trigger-enter Rider", "Zone: trigger-exit Rider"}));
    // Inside from x 72 to x 128 (the zone's half width and the rider's radius): 56 units at
    // 100 units/s, 28 steps, less the step it entered in.
    EXPECT_NEAR(Count("Zone: trigger-stay Rider"), 27, 2);
    EXPECT_EQ(Count("Zone: trigger-stay Rider"), Count("Rider: trigger-stay Zone"));
    EXPECT_NEAR(rider.transform().position().x, 200, 1.0f);
}

TEST_F(PhysicsTest, ASolidWallStopsABodyAndReportsTheCollision) {
    GameObject& ball = Ball("Ball", {0, 0}, 8, BodyType2D::Dynamic);
    Box("Wall", {60, 0}, {20, 200}, false);
    Steps(1);
    // Unhindered, the ball would travel 150 units in the 50 steps. The wall's face is at 60 - 20 /
    // 2 = 50, so contact comes with the centre near 42, after about 0.28 s.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({150, 0});
    Steps(50);

    // A single enter also shows that resting against the wall counts as one lasting contact and
    // not as a series of new ones.
    EXPECT_EQ(Count("Ball: collision-enter Wall"), 1);
    EXPECT_EQ(Count("Wall: collision-enter Ball"), 1);
    EXPECT_EQ(Count("Ball: trigger-enter Wall"), 0);
    // It rests against the wall's face (x 50) instead of passing through.
    EXPECT_LT(ball.transform().position().x, 50 - 8 + 1.0f);
    // The lower bound shows that the ball did get to the wall and was neither held at its start
    // nor thrown far back.
    EXPECT_GT(ball.transform().position().x, 30);
}

// One row of the table below; meets is the expected outcome, not an input to the world.
struct LayerCase {
    int riderLayer;
    int zoneLayer;
    bool ignorePair;  // in the matrix: riderLayer against zoneLayer
    bool meets;
};

// PhysicsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, TheMatrixDecidesWhichLayersMeet) {
    const LayerCase c = GetParam();
    if (c.ignorePair) {
        world.IgnoreLayerCollision(c.riderLayer, c.zoneLayer);
    }
    // The rider starts at the centre of the zone, so the overlap is certain and only the layers
    // decide whether an enter is reported.
    GameObject& rider = Ball("Rider", {0, 0}, 8, BodyType2D::Dynamic);
    rider.SetLayer(c.riderLayer);
    Box("Zone", {0, 0}, {40, 40}, true).SetLayer(c.zoneLayer);
    Steps(3);
    EXPECT_EQ(Count("Zone: trigger-enter Rider"), c.meets ? 1 : 0);
}

// A fresh fixture, and with it a fresh world, is made for each row, so an ignored pair does not
// carry over. The row with 12 twice shows that a layer can be told to ignore itself.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LayerMatrixTest,
    ::testing::Values(LayerCase{0, 0, false, true}, LayerCase{12, 11, false, true},
                      LayerCase{12, 11, true, false}, LayerCase{11, 12, true, false},  // symmetric
                      LayerCase{12, 10, true, false}, LayerCase{12, 12, true, false},
                      LayerCase{10, 11, false, true}));

TEST_F(PhysicsTest, IgnoringALayerPairWhileTouchingEndsTheContact) {
    GameObject& car = Ball("Car", {0, 0}, 8, BodyType2D::Dynamic);
    car.SetLayer(12);
    Box("Lane", {0, 0}, {40, 40}, true).SetLayer(11);
    Steps(2);
    // The contact must exist first, otherwise the exits below would prove nothing.
    ASSERT_EQ(Count("Lane: trigger-enter Car"), 1);

    world.IgnoreLayerCollision(12, 11);
    // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(11, 12));
    Steps(2);
    // Neither object moved: the change in the matrix alone ends the contact, and both sides are
    // told.
    EXPECT_EQ(Count("Lane: trigger-exit Car"), 1);
    EXPECT_EQ(Count("Car: trigger-exit Lane"), 1);
    // A layer number out of range is refused with an exception instead of being silently ignored.
    EXPECT_THROW(world.IgnoreLayerCollision(32, 0), std::out_of_range);
}

TEST_F(PhysicsTest, DisablingAColliderInsideAZoneTellsTheZoneItLeft) {
    GameObject& rider = Ball("Rider", {0, 0}, 8, BodyType2D::Dynamic);
    Box("Zone", {0, 0}, {40, 40}, true);
    Steps(2);
    rider.SetActive(false);
    Steps(1);
    EXPECT_EQ(Count("Zone: trigger-exit Rider"), 1);
    // The disabled side hears nothing more.
    EXPECT_EQ(Count("Rider: trigger-exit Zone"), 0);

    rider.SetActive(true);
    Steps(2);
    // The journal still holds the first enter, so the second one after switching the rider back on
    // makes two.
    EXPECT_EQ(Count("Zone: trigger-enter Rider"), 2);
}

TEST_F(PhysicsTest, AHandlerMayDestroyWhatItTouches) {
    GameObject& rider = Ball("Rider", {0, 0}, 8, BodyType2D::Dynamic);
    GameObject& parcel = Box("Parcel", {0, 0}, {10, 10}, true);
    // Destroys the other object from inside the enter callback, while the world is still reporting
    // contacts. Ball has already given the rider a recorder, so the same contact is also written
    // down.
    struct Collector : Component, ContactHandler2D {
        void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().Destroy(); }
    };
    rider.AddComponent<Collector>();
    // The handle can be asked after the object is gone; the parcel reference must not be used once
    // the steps have run.
    Handle<GameObject> watched(&parcel);
    Steps(3);
    EXPECT_FALSE(watched.Get());
    EXPECT_EQ(Count("Rider: trigger-enter Parcel"), 1);
    // Only the rider's body is left. A box without a Rigidbody2D counts as a body in the world
    // too, and destroying its object removed it.
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(PhysicsTest, KinematicAndStaticBodiesNeverTouchEachOther) {
    GameObject& car = Ball("Car", {0, 0}, 8, BodyType2D::Kinematic);
    Box("Zone", {0, 0}, {40, 40}, true);
    // The two overlap from the start and go on overlapping while the car moves, so the empty
    // journal rules out stays as well as enters.
    Steps(3);
    car.GetComponent<Rigidbody2D>()->SetVelocity({50, 0});
    Steps(10);
    EXPECT_TRUE(journal.empty());
    // A kinematic body still moves by its velocity: 10 steps of 0.02 s at 50 units/s.
    EXPECT_NEAR(car.transform().position().x, 10, 0.01f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    GameObject& rider = Ball("Rider", {0, 0}, 8, BodyType2D::Dynamic);
    Box("Far Zone", {500, 500}, {40, 40}, true);
    Steps(2);
    // The new position is written to the transform, not to the body; the enter at the far zone
    // shows that the physics took it over.
    rider.transform().SetPosition({500, 500, 3});
    Steps(2);
    EXPECT_EQ(Count("Far Zone: trigger-enter Rider"), 1);
    // The step keeps the transform's z.
    EXPECT_FLOAT_EQ(rider.transform().position().z, 3);
    // The rider and the zone are both found, so a point query includes triggers.
    EXPECT_EQ(world.OverlapPoint({500, 500}).size(), 2u);
    EXPECT_TRUE(world.OverlapPoint({300, 300}).empty());
}

TEST_F(PhysicsTest, NothingStepsWhileTimeStandsStill) {
    GameObject& rider = Ball("Rider", {0, 0}, 8, BodyType2D::Dynamic);
    Steps(1);
    rider.GetComponent<Rigidbody2D>()->SetVelocity({100, 0});
    engine.time().SetTimeScale(0);
    // At normal speed these 30 steps would carry the rider 60 units.
    Steps(30);
    EXPECT_FLOAT_EQ(rider.transform().position().x, 0);
    engine.time().SetTimeScale(1);
    // The velocity set before the pause is still in force: half a second at 100 units/s gives 50.
    // The tolerance of 2.1 is just above the 2 units of a single step.
    engine.Advance(clock, 0.5, STEP);
    EXPECT_NEAR(rider.transform().position().x, 50, 2.1f);
}

TEST_F(PhysicsTest, GravityIsInGameUnits) {
    world.SetGravity({0, -64});
    GameObject& ball = Ball("Ball", {0, 0}, 4, BodyType2D::Dynamic);
    // Fifty steps, with the speed growing by 1.28 each time, add up to 1.28 * 0.02 * 1275 = 32.64
    // units, well within the tolerance around 32.
    engine.Advance(clock, 1.0, STEP);
    // Half of g t²: 32 units in the first second (semi-implicit Euler is a step ahead).
    EXPECT_NEAR(ball.transform().position().y, -32, 1.5f);
}

}  // namespace
}  // namespace engine::physics2d
