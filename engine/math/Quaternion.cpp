/*
 * Creates, converts and blends rotations held as quaternions. AngleAxis, LookRotation and
 * FromToRotation are the builders, with Euler composed from three AngleAxis turns and LookRotation
 * going through an orthonormal basis. The blends first pick the nearer of q and -q, which are the
 * same rotation, and end in Normalize. Degenerate input, such as a zero axis or a zero quaternion,
 * falls back to the identity instead of dividing by zero.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <ostream>

namespace engine {
namespace {

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes just under 360 as a double but rounds to 360 as
    // a float, which would break the half-open range.
    return f >= 360.0f ? 0.0f : f;
}

// Rotation of the orthonormal basis with columns right, up, forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes its square root from a component that is well away from zero, so the
    // divisions stay accurate. Here s is 1 / (4w); in the others it is four times the chosen
    // component. A half turn about y has trace -1 and takes the m11 branch: s = 4, y = 1.
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion n = Normalize(*this);
    const double x = n.x, y = n.y, z = n.z, w = n.w;
    // Elements of the rotation matrix R = Ry * Rx * Rz that carry the three angles.
    const double m02 = 2.0 * (x * z + w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    // This is the size of cos x without its sign, so x comes out within 90 degrees of 0 before
    // wrapping. Euler(100, 0, 0) therefore reads back as about (80, 180, 180), the same rotation.
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ax = std::atan2(-m12, cosX);
    double ay;
    double az;
    // Below this, m02, m22, m10 and m11 all shrink towards zero and atan2 would return noise.
    if (cosX > 1e-6) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: z and y turn about the same axis; give it all to y.
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ax * toDegrees), WrapDegrees(ay * toDegrees), WrapDegrees(az * toDegrees)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const float length = axis.Magnitude();
    // Written as a negated comparison so that a NaN length also takes this exit.
    if (!(length > 1e-12f)) return Identity();
    const Vector3 a = axis / length;
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion n = Normalize(*this);
    // Rounding can push w just past 1, where acos returns NaN. A negative w gives an angle above
    // 180: -0.7071 reads as 270.
    const float w = Mathf::Clamp(n.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - w * w);
    // The sine of the half angle is close to zero here, so the axis cannot be recovered by
    // division.
    axis = s < 1e-6f ? Vector3::Right() : Vector3{n.x / s, n.y / s, n.z / s};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // With up parallel to forward the cross product has no usable direction for the right axis.
    if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
    r.Normalize();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    // Opposite directions leave the cross product near zero, so any perpendicular axis serves for
    // the half turn. Up replaces Right when the direction itself lies along x.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // s is twice the cosine of the half angle, and c has length 2 * sin(half) * cos(half), so c /
    // s is the axis times sin(half). No trigonometric call is needed: at 90 degrees s is 1.414 and
    // w is 0.7071.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations sinTheta approaches zero and the weights lose precision; the
    // straight blend is practically the same there.
    if (dot > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(dot, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero, and snaps to the target once Angle reads 0. Otherwise 90 degrees
    // apart with a delta of 30 gives t = 1/3, and the cap at 1 prevents overshoot.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float n = Dot(q, q);
    if (!(n > 0.0f)) return Identity();
    // Dividing by the squared length keeps this a true inverse for a quaternion that is not unit
    // length.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The dot product is the cosine of half the angle, hence the doubling below; its absolute
    // value makes q and -q read as 0 apart. Both inputs need unit length. The cutoff treats
    // differences under about 0.16 degrees as none.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (!(m > 1e-20f)) return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
