/*
 * Applies length, blending, stepping and projection to four components, with w counted like the
 * other three. Conversions from smaller vectors fill the added components with zero.
 */
#include "engine/math/Vector4.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <ostream>

namespace engine {

Vector4 Vector4::Normalized() const {
    const float m = Magnitude();
    // The threshold avoids dividing by a tiny length, and a NaN length also fails the comparison
    // and gives zero.
    return m > 1e-5f ? *this / m : Zero();
}

Vector4::operator Vector3() const { return {x, y, z}; }
Vector4::operator Vector2() const { return {x, y}; }
// A w of 0 denotes a direction in homogeneous coordinates; a caller that means a point has to set
// w to 1.
Vector4 Vector4::FromVector3(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
Vector4 Vector4::FromVector2(const Vector2& v) { return {v.x, v.y, 0, 0}; }

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 to = target - current;
    const float sq = to.SqrMagnitude();
    // Squared distances save a square root on arrival. A negative delta skips this exit unless the
    // points coincide, and moves away from the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sq) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    const float sq = b.SqrMagnitude();
    if (sq < Mathf::Epsilon) return Zero();
    // b need not be a unit vector, because the division by its squared length cancels its scale.
    return b * (Dot(a, b) / sq);
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

std::ostream& operator<<(std::ostream& out, Vector4 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
