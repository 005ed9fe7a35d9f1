/*
 * Implements quaternion rotations and the wrapping of angles in degrees. Euler angles are turned
 * into a product of three axis rotations, and ToEuler reads them back from terms of the matching
 * matrix. Rotate and Slerp expect unit quaternions, which Normalized restores after rounding.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// The axis may have any non-zero length. For 90 degrees about Y the half angle is 45, giving about
// (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    const Quat qx = AngleAxis(degrees.x, {1, 0, 0});
    const Quat qy = AngleAxis(degrees.y, {0, 1, 0});
    const Quat qz = AngleAxis(degrees.z, {0, 0, 1});
    return (qy * qx * qz).Normalized();
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): the rotation matrix of q = Ry * Rx * Rz has m21 = -sin(x).
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex;
    float ey;
    float ez;
    // The limit is reached at about 89.74 degrees of pitch, where Y and Z turn about nearly the
    // same axis and cannot be told apart.
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold Z into Y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) for a unit quaternion, with two cross products instead of two full
// products.
Vec3 Quat::Rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) {
        return Identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b makes the blend take the shorter arc.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal inputs would divide by a sine close to zero below, so they are blended linearly
    // and normalised.
    if (cosTheta > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative input such as -1e-9 rounds to exactly 360 after the addition; this brings it
    // back to 0.
    if (wrapped >= 360.0f) {
        wrapped -= 360.0f;
    }
    return wrapped;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference is -340, which becomes 20.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta <= -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

}  // namespace engine
