/*
 * Interpolates vectors axis by axis and along a chain of points. The clamped forms limit each t to
 * 0..1 and leave the arithmetic to the unclamped ones; the inverse pair works the same way but
 * goes from a value back to its t.
 */
#include "foundation/VectorExt.h"

#include "engine/math/Mathf.h"

#include <stdexcept>

namespace VectorExt {

using engine::Mathf::Clamp01;
using engine::Vector2;
using engine::Vector3;

float Max(Vector3 vector) { return engine::Mathf::Max(engine::Mathf::Max(vector.x, vector.y), vector.z); }

Vector3 Lerp(Vector3 a, Vector3 b, float tX, float tY, float tZ) {
    return LerpUnclamped(a, b, Clamp01(tX), Clamp01(tY), Clamp01(tZ));
}

Vector2 Lerp(Vector2 a, Vector2 b, float tX, float tY) { return LerpUnclamped(a, b, Clamp01(tX), Clamp01(tY)); }

Vector3 LerpUnclamped(Vector3 a, Vector3 b, float tX, float tY, float tZ) {
    return {a.x + (b.x - a.x) * tX, a.y + (b.y - a.y) * tY, a.z + (b.z - a.z) * tZ};
}

Vector2 LerpUnclamped(Vector2 a, Vector2 b, float tX, float tY) {
    return {a.x + (b.x - a.x) * tX, a.y + (b.y - a.y) * tY};
}

// The dot products drop whatever part of the value lies off the line: a = (0,0,0), b = (4,0,0),
// value = (1,7,0) gives 4 / 16 = 0.25.
float InverseLerpUnclamped(Vector3 a, Vector3 b, Vector3 value) {
    const Vector3 ab = b - a;
    return Vector3::Dot(value - a, ab) / Vector3::Dot(ab, ab);
}

float InverseLerp(Vector3 a, Vector3 b, Vector3 value) { return Clamp01(InverseLerpUnclamped(a, b, value)); }

Vector3 LerpMultiple(std::span<const Vector3> vectorPoints, float t) {
    if (vectorPoints.empty()) throw std::invalid_argument("Vectors input must have at least one value");
    t = Clamp01(t);
    const int n = static_cast<int>(vectorPoints.size());
    if (n == 1 || t == 0.0f) return vectorPoints.front();
    if (t == 1.0f) return vectorPoints.back();
    // The whole part of s picks the segment and its fraction the place within it: 3 points at t =
    // 0.5 give s = 1.5, halfway from the second point to the third.
    const float s = t * static_cast<float>(n);
    // Rounding of t * n can only reach n for t just below 1; that part rests on the last point.
    const int i = engine::Mathf::Min(static_cast<int>(std::floor(s)), n - 1);
    const int j = engine::Mathf::Min(i + 1, n - 1);
    const Vector3 from = vectorPoints[static_cast<std::size_t>(i)];
    const Vector3 to = vectorPoints[static_cast<std::size_t>(j)];
    return from + (to - from) * Clamp01(s - static_cast<float>(i));
}

}  // namespace VectorExt
