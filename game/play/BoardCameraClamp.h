#pragma once
// Where a pan may take the board camera: a box in the ground plane (x and z) that follows the
// camera's heading and tilt, wider on the main board than on the partner boards. A tilted
// camera looks ahead of where it stands, so the box slides back (towards -z for heading 0)
// as the pitch flattens.

#include "engine/core/Math.h"

namespace play {

struct PanRange {
    float minX, maxX, minZ, maxZ;
};

// `yawDegrees` is the camera's Euler y, `pitchDegrees` its Euler x (held within 40..90).
PanRange PanClampRange(float yawDegrees, float pitchDegrees, bool mainBoard);
// The position with x, then z, held within the range; y untouched.
engine::Vec3 ClampPan(engine::Vec3 position, float yawDegrees, float pitchDegrees, bool mainBoard);

}  // namespace play
