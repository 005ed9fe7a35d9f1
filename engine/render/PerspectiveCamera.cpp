/*
 * Maps world points to frame pixels and frame pixels back to world rays, and turns a world-space
 * quad into screen triangles. Projection moves a point into camera space, rejects it if it is
 * nearer than the near plane, then scales x and y by focal length over depth. ScreenPointToRay
 * runs the same mapping backwards, so both must keep the same centre, y flip and focal length.
 */
#include "engine/render/PerspectiveCamera.h"

#include <cmath>

namespace engine {

float PerspectiveCamera::FocalLength() const {
    // Half the height over the tangent of half the angle: with the default 960 and 60 degrees, 480
    // / tan(30) is about 831.
    return viewport.h * 0.5f / std::tan(fieldOfViewDegrees * 0.5f * kDegToRad);
}

Vec3 PerspectiveCamera::ToCameraSpace(Vec3 world) const {
    return Quat::Euler(rotationDegrees).Inverse().Rotate(world - position);
}

std::optional<ProjectedPoint> PerspectiveCamera::Project(Vec3 world) const {
    const Vec3 p = ToCameraSpace(world);
    // Also keeps zero and negative depths out of the divisions below, as long as nearPlane is
    // positive.
    if (p.z < nearPlane) {
        return std::nullopt;
    }
    const float f = FocalLength();
    return ProjectedPoint{{viewport.x + viewport.w * 0.5f + p.x * f / p.z,
                           viewport.y + viewport.h * 0.5f - p.y * f / p.z},
                          p.z};
}

Ray PerspectiveCamera::ScreenPointToRay(Vec2 screen) const {
    const float f = FocalLength();
    const Vec3 local{screen.x - viewport.x - viewport.w * 0.5f,
                     viewport.y + viewport.h * 0.5f - screen.y, f};
    return {position, Quat::Euler(rotationDegrees).Rotate(local).Normalized()};
}

void AddWorldQuad(DrawMesh& mesh, const PerspectiveCamera& camera,
                  const std::array<Vec3, 4>& corners, Rect uv, Color color, int subdivisions) {
    // With zero cells the steps below would divide by zero.
    const int n = std::max(1, subdivisions);
    const int base = static_cast<int>(mesh.vertices.size());
    std::vector<std::optional<ProjectedPoint>> grid;
    grid.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(n);
        const Vec3 left = Vec3::Lerp(corners[0], corners[3], v);
        const Vec3 right = Vec3::Lerp(corners[1], corners[2], v);
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const auto projected = camera.Project(Vec3::Lerp(left, right, u));
            grid.push_back(projected);
            // A rejected point still gets a dummy vertex, so that vertex numbers stay base + j *
            // (n + 1) + i; no triangle uses it.
            mesh.vertices.push_back({projected ? projected->screen : Vec2{},
                                     {uv.x + uv.w * u, uv.y + uv.h * v},
                                     color});
        }
    }
    auto at = [&](int i, int j) { return static_cast<std::size_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            if (!grid[at(i, j)] || !grid[at(i + 1, j)] || !grid[at(i + 1, j + 1)] ||
                !grid[at(i, j + 1)]) {
                continue;
            }
            const int a = base + static_cast<int>(at(i, j));
            const int b = base + static_cast<int>(at(i + 1, j));
            const int c = base + static_cast<int>(at(i + 1, j + 1));
            const int d = base + static_cast<int>(at(i, j + 1));
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
}

}  // namespace engine
