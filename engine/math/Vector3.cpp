/*
 * Implements vector length, interpolation, turning, projection and angle arithmetic on values
 * passed by copy, keeping no state between calls. Slerp and RotateTowards both split their inputs
 * into length and unit direction, turn the direction with TurnTowards and scale it back. Inputs
 * too short to have a direction are caught by a threshold before dividing, and the fallback
 * differs by method: a zero vector, a straight-line move or the unchanged input.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorSmoothDamp.h"
#include "engine/math/Vector2.h"

#include <ostream>

namespace engine {
namespace {

// A unit vector perpendicular to the unit vector d.
Vector3 AnyPerpendicular(Vector3 d) {
    Vector3 p = Vector3::Cross(d, Vector3::Up());
    // The first cross product vanishes when d points along Up or Down, so Right takes over: d =
    // (0, 1, 0) gives (0, 0, -1).
    if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(d, Vector3::Right());
    return p.Normalized();
}

// The unit vector `from` turned by `angle` radians in the plane towards the unit vector `to`.
Vector3 TurnTowards(Vector3 from, Vector3 to, float dot, float angle) {
    // Removing the part of `to` that lies along `from` leaves the perpendicular part. For equal or
    // opposite directions nothing remains and no plane is defined, so an arbitrary perpendicular
    // is used.
    Vector3 side = to - from * dot;
    side = side.SqrMagnitude() < 1e-12f ? AnyPerpendicular(from) : side.Normalized();
    return (from * std::cos(angle) + side * std::sin(angle)).Normalized();
}

}  // namespace

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

Vector3::operator Vector2() const { return {x, y}; }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    // A vector without length has no direction to turn, so the blend is a straight line.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / la;
    const Vector3 db = b / lb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    // Length is blended apart from direction: lengths 2 and 4 at t = 0.25 give 2.5.
    const float length = la + (lb - la) * t;
    if (dot > 0.9999995f) return LerpUnclamped(da, db, t).Normalized() * length;
    return TurnTowards(da, db, dot, std::acos(dot) * t) * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sq = to.SqrMagnitude();
    // The sign test is needed because squaring would make a delta of -3 look like 3. A negative
    // delta moves away: from the origin with target (10, 0, 0), -3 gives (-3, 0, 0). Equal points
    // return early, which avoids dividing by zero.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const float lc = current.Magnitude();
    const float lt = target.Magnitude();
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dc = current / lc;
    const Vector3 dt = target / lt;
    const float dot = Mathf::Clamp(Dot(dc, dt), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    // Turning away (a negative delta) stops at the opposite direction.
    const float step = Mathf::Max(Mathf::Min(maxRadiansDelta, angle), angle - Mathf::PI);
    // With an angle of 2 and a delta of -3, step is 2 - PI, about -1.14, which faces directly away
    // from the target. A full step takes dt itself, free of rounding from sine and cosine.
    const Vector3 direction = step >= angle ? dt : TurnTowards(dc, dt, dot, step);
    return direction * Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The caller must keep currentVelocity between calls, since each call reads it and usually
    // writes the next value.
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sq = onNormal.SqrMagnitude();
    if (sq < Mathf::Epsilon) return Zero();
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) on (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float sq = planeNormal.SqrMagnitude();
    if (sq < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sq);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // inNormal must have unit length, as nothing here divides by it. (1, -1, 0) against (0, 1, 0)
    // gives (1, 1, 0), and so does the opposite normal.
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // From Right to Up the cross product is Forward, so the angle is +90 about Forward and -90
    // about Back.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.SqrMagnitude();
    // A zero vector cannot reach this division, because 0 is not greater than a square. (6, 8, 0)
    // limited to 5 becomes (3, 4, 0).
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
