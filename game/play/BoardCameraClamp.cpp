/*
 * Blends two preset boxes by the camera's tilt, one for pitch 40 and one for pitch 90, and holds a
 * position's x and z inside the result. No state is kept, so the box follows whatever angles the
 * caller passes.
 */
#include "game/play/BoardCameraClamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace play {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float Hold(float v, float lo, float hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

}  // namespace

PanRange PanClampRange(float yawDegrees, float pitchDegrees, bool mainBoard) {
    const float theta = yawDegrees * std::numbers::pi_v<float> / 180.0f;
    const float tilt = std::clamp(pitchDegrees, 40.0f, 90.0f);
    const float t = (tilt - 40.0f) / 50.0f;
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    if (mainBoard) {
        // With yaw 0 and pitch 65, t is 0.5, so x runs from -3.4 to 3.4 and z from -5.25 to 2.25.
        return {Lerp(-3.5f - 4 * s, -3.3f, t), Lerp(3.5f - 4 * s, 3.3f, t),
                Lerp(-3.0f - 4 * c, -2.5f - c, t), Lerp(3.0f - 4 * c, 2.5f + c, t)};
    }
    return {Lerp(-1.5f - 4 * s, -1.0f, t), Lerp(1.5f - 4 * s, 1.0f, t),
            Lerp(-1.0f - 5 * c, -2.5f - c, t), Lerp(1.0f - 5 * c, 2.5f + c, t)};
}

engine::Vec3 ClampPan(engine::Vec3 position, float yawDegrees, float pitchDegrees, bool mainBoard) {
    const PanRange r = PanClampRange(yawDegrees, pitchDegrees, mainBoard);
    position.x = Hold(position.x, r.minX, r.maxX);
    position.z = Hold(position.z, r.minZ, r.maxZ);
    return position;
}

}  // namespace play
