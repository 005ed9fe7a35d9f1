// The board camera's projection: centre of view, perspective shrink, picking rays.

#include <gtest/gtest.h>

#include "engine/render/PerspectiveCamera.h"

namespace engine {
namespace {

PerspectiveCamera BoardCamera() {
    PerspectiveCamera camera;
    camera.position = {2, 10, -6};
    camera.rotationDegrees = {55, 20, 0};
    camera.fieldOfViewDegrees = 50;
    return camera;
}

TEST(PerspectiveCameraTest, PointOnTheViewAxisLandsInTheViewportCentre) {
    PerspectiveCamera camera = BoardCamera();
    camera.viewport = {0, 100, 540, 600};
    const Vec3 ahead = camera.position + Quat::Euler(camera.rotationDegrees).Rotate({0, 0, 7});
    const auto projected = camera.Project(ahead);
    ASSERT_TRUE(projected);
    EXPECT_NEAR(projected->screen.x, 270, 1e-3);
    EXPECT_NEAR(projected->screen.y, 400, 1e-3);
    EXPECT_NEAR(projected->depth, 7, 1e-4);
}

TEST(PerspectiveCameraTest, FieldOfViewSpansTheViewportHeight) {
    PerspectiveCamera camera;
    camera.position = {0, 0, 0};
    camera.fieldOfViewDegrees = 90;
    // At 90 degrees, a point as far up as it is ahead sits on the top edge.
    const auto top = camera.Project({0, 5, 5});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->screen.y, 0, 1e-3);
    const auto farther = camera.Project({1, 0, 10});
    const auto nearer = camera.Project({1, 0, 2});
    EXPECT_LT(farther->screen.x - 270, nearer->screen.x - 270);
}

TEST(PerspectiveCameraTest, PointsBehindTheNearPlaneDoNotProject) {
    PerspectiveCamera camera;
    camera.position = {0, 0, 0};
    EXPECT_FALSE(camera.Project({0, 0, -1}));
    EXPECT_FALSE(camera.Project({0, 0, 0.05f}));
    EXPECT_TRUE(camera.Project({0, 0, 0.2f}));
}

TEST(PerspectiveCameraTest, ScreenRayPassesBackThroughTheProjectedPoint) {
    const PerspectiveCamera camera = BoardCamera();
    for (const Vec3 point : {Vec3{0, 0, 0}, Vec3{3, 0, 4}, Vec3{-4, 1, 2}}) {
        const auto projected = camera.Project(point);
        ASSERT_TRUE(projected);
        const Ray ray = camera.ScreenPointToRay(projected->screen);
        const float along = Vec3::Dot(point - ray.origin, ray.direction);
        const Vec3 closest = ray.origin + ray.direction * along;
        EXPECT_LT((closest - point).Length(), 1e-3f);
    }
}

TEST(PerspectiveCameraTest, WorldQuadLeavesOutCellsBehindTheCamera) {
    PerspectiveCamera camera;
    camera.position = {0, 1, 0};
    DrawMesh mesh;
    // A floor from behind the camera to far ahead: only the cells ahead are kept.
    AddWorldQuad(mesh, camera, {Vec3{-1, 0, 10}, Vec3{1, 0, 10}, Vec3{1, 0, -10}, Vec3{-1, 0, -10}},
                 {0, 0, 1, 1}, {}, 4);
    EXPECT_EQ(mesh.vertices.size(), 25u);
    // Rows of cells span z 10..5, 5..0, 0..-5, -5..-10; only the first lies wholly in front
    // of the near plane.
    EXPECT_EQ(mesh.indices.size(), 4u * 6u);
    for (int index : mesh.indices) {
        EXPECT_LT(index, 25);
    }
}

}  // namespace
}  // namespace engine
