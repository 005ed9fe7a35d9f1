#pragma once
// A perspective camera that projects world points into the 540x960 logical frame, so a 3D
// scene (the tilted board) can be drawn as DrawMesh triangles. The camera looks along its
// local +Z with +Y up (the engine's left-handed frame); its rotation is Euler degrees in the
// engine's order. Field of view is vertical, in degrees. A plain value: copy it freely.

#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

struct ProjectedPoint {
    Vec2 screen;  // logical pixels, y down
    float depth;  // distance along the view axis
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class PerspectiveCamera {
public:
    Vec3 position{0, 0, -10};
    Vec3 rotationDegrees{0, 0, 0};
    float fieldOfViewDegrees = 60;
    float nearPlane = 0.1f;
    // Where the picture lands in the frame; the view axis goes through its centre.
    Rect viewport{0, 0, 540, 960};

    // World point to camera space (x right, y up, z forward).
    Vec3 ToCameraSpace(Vec3 world) const;
    // nullopt when the point is not in front of the near plane.
    std::optional<ProjectedPoint> Project(Vec3 world) const;
    // The ray from the camera through a point of the frame, for picking.
    Ray ScreenPointToRay(Vec2 screen) const;
    // Pixels per world unit at depth 1.
    float FocalLength() const;
};

// Appends a textured world-space quad to `mesh` as a grid of `subdivisions` x `subdivisions`
// cells (affine texturing per small cell keeps the perspective believable). Corners go
// around the quad: uv (0,0), (1,0), (1,1), (0,1) of `uv`. Cells with a corner behind the
// near plane are left out.
void AddWorldQuad(DrawMesh& mesh, const PerspectiveCamera& camera,
                  const std::array<Vec3, 4>& corners, Rect uv = {0, 0, 1, 1}, Color color = {},
                  int subdivisions = 4);

}  // namespace engine
