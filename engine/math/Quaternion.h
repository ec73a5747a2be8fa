#pragma once
// Rotation as a unit quaternion. Left-handed, +z forward, +y up, angles in degrees.
// Euler angles (x, y, z) rotate about z first, then x, then y: Euler(x, y, z) = Y * X * Z.

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Rotation by the Euler angles in degrees, applied about z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    // Near the poles (x of 90 or 270) z is read as 0 and y carries the whole turn.
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

    // Rotation by `angle` degrees about `axis` (clockwise looking along the axis); the identity
    // for a zero axis.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Angle in degrees [0, 360] and unit axis of this rotation (axis (1, 0, 0) for the identity).
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Rotation whose +z points along forward and whose +y lies as near to up as it can. A zero
    // forward gives the identity; an up parallel to forward gives the shortest turn from +z.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation turning direction `from` onto direction `to` (identity for a zero vector).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Spherical interpolation along the shorter arc, t clamped to [0, 1] / unclamped.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Component interpolation along the shorter arc, normalised; t clamped / unclamped.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees [0, 180] between two rotations; 0 when they are (almost) equal.
    static float Angle(Quaternion a, Quaternion b);
    // Unit length; the identity for a (nearly) zero quaternion.
    static Quaternion Normalize(Quaternion q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion Normalized() const { return Normalize(*this); }
};

// Composition: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The point rotated by q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}
// Same rotation within float noise: Dot(a, b) > 1 - 1e-6 (so q and -q compare unequal).
constexpr bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace engine
