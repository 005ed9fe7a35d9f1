// World and local transforms through parents with rotation and scale.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Compares each axis with a tolerance, because sines, cosines and quaternion products in float
// seldom land on the exact value.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    ManualClock clock;
    Engine engine{clock};
    Scene& scene = engine.CreateScene("Test");
};

TEST_F(TransformTest, ChildWorldPositionComposesParentRotationAndScale) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+Z) into +X; scale 2 doubles the offset.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(child.transform().eulerAngles(), {0, 90, 0});

    // The way back: the world offset from the parent is (0, 0, -4). Undoing yaw 90 turns -Z into
    // +X, which gives (4, 0, 0), and dividing by scale 2 leaves (2, 0, 0).
    child.transform().SetPosition({10, 0, -4});
    ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripThroughQuaternions) {
    const Vec3 cases[] = {{0, 0, 0},  {30, 0, 0},   {0, 45, 0},
                          {0, 0, 60}, {10, 20, 30}, {350, 180, 5}};
    for (Vec3 euler : cases) {
        const Vec3 back = Quat::Euler(euler).ToEuler();
        const Quat a = Quat::Euler(euler);
        const Quat b = Quat::Euler(back);
        // The same rotation, whatever angles represent it.
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // A quaternion and its negative stand for the same rotation, so a dot product of -1 is as
        // good as 1.
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << euler.x << "," << euler.y << "," << euler.z;
    }
    // For moderate angles like these the angles themselves must come back, not just an equal
    // rotation.
    ExpectNear(Quat::Euler({10, 20, 30}).ToEuler(), {10, 20, 30});
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOrLocalOnes) {
    GameObject& a = scene.CreateObject("a");
    a.transform().SetLocalPosition({5, 5, 5});
    a.transform().SetLocalScale({2, 1, 1});
    GameObject& b = scene.CreateObject("b");
    b.transform().SetLocalPosition({1, 2, 3});

    // Keeping world values means rewriting the local ones: the position becomes ((1-5)/2, 2-5,
    // 3-5) = (-2, -3, -2) and the x scale 1/2, which the parent's 2 cancels.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 3});
    ExpectNear(b.transform().lossyScale(), {1, 1, 1});
    EXPECT_EQ(b.parent(), &a);
    // Only objects without a parent count as roots, so "b" leaves the list here and returns to it
    // when detached.
    EXPECT_EQ(scene.roots().size(), 1u);

    // Here the local values stay and the world position changes to match them, as there is no
    // parent left to apply.
    b.transform().SetParent(nullptr, false);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(scene.roots().size(), 2u);
    ExpectNear(b.transform().position(), b.transform().localPosition());
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsRefused) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = a.CreateChild("b");
    // Either call would close a loop in the parent chain, and a walk up to the root would then
    // never end.
    EXPECT_THROW(a.transform().SetParent(&b.transform()), std::invalid_argument);
    EXPECT_THROW(a.transform().SetParent(&a.transform()), std::invalid_argument);
}

TEST(AngleTest, DeltaAngleTakesTheShortWay) {
    struct Case {
        float from, to, delta;
    };
    // 350 to 10 is -340 as a plain difference and wraps to 20. Half a turn comes out as +180, not
    // -180, and the full turn from 90 to -270 as 0.
    const Case cases[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, -270, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << "->" << c.to;
    }
    // Wrapping gives angles from 0 up to but not including 360, so two full turns become 0.
    EXPECT_FLOAT_EQ(WrapDegrees(-90), 270);
    EXPECT_FLOAT_EQ(WrapDegrees(720), 0);
}

}  // namespace
}  // namespace engine
