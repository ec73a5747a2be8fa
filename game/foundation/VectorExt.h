#pragma once
// Small vector helpers: copies with one component replaced or shifted, per-axis interpolation,
// interpolation along a chain of points, and NaN/infinity tests.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <bit>
#include <cmath>
#include <span>

namespace VectorExt {

namespace detail {
inline constexpr float kQuietNaN = std::bit_cast<float>(0x7FC00000u);
}

// Every component the quiet NaN (bit pattern 0x7FC00000).
inline constexpr engine::Vector3 NaN3{detail::kQuietNaN, detail::kQuietNaN, detail::kQuietNaN};
inline constexpr engine::Vector2 NaN2{detail::kQuietNaN, detail::kQuietNaN};

// Copies with one component replaced.
constexpr engine::Vector3 SetX(engine::Vector3 vector, float x) { return {x, vector.y, vector.z}; }
constexpr engine::Vector3 SetY(engine::Vector3 vector, float y) { return {vector.x, y, vector.z}; }
constexpr engine::Vector3 SetZ(engine::Vector3 vector, float z) { return {vector.x, vector.y, z}; }
constexpr engine::Vector2 SetX(engine::Vector2 vector, float x) { return {x, vector.y}; }
constexpr engine::Vector2 SetY(engine::Vector2 vector, float y) { return {vector.x, y}; }

// Copies with a value added to one component.
constexpr engine::Vector3 AddX(engine::Vector3 vector, float x) { return {vector.x + x, vector.y, vector.z}; }
constexpr engine::Vector3 AddY(engine::Vector3 vector, float y) { return {vector.x, vector.y + y, vector.z}; }
constexpr engine::Vector3 AddZ(engine::Vector3 vector, float z) { return {vector.x, vector.y, vector.z + z}; }
constexpr engine::Vector2 AddX(engine::Vector2 vector, float x) { return {vector.x + x, vector.y}; }
constexpr engine::Vector2 AddY(engine::Vector2 vector, float y) { return {vector.x, vector.y + y}; }

// (x, z) of a vector, and a flat vector put back on the ground plane at height y.
constexpr engine::Vector2 ToVector2_FromXZ(engine::Vector3 vector) { return {vector.x, vector.z}; }
constexpr engine::Vector3 ToVector3_AsXZ(engine::Vector2 vector, float y) { return {vector.x, y, vector.y}; }

// Component-wise product.
constexpr engine::Vector3 Scaled(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr engine::Vector2 Scaled(engine::Vector2 a, engine::Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The largest of x, y and z.
float Max(engine::Vector3 vector);

// Per-axis interpolation, each t clamped to [0, 1] / unclamped.
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float tX, float tY, float tZ);
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float tX, float tY);
engine::Vector3 LerpUnclamped(engine::Vector3 a, engine::Vector3 b, float tX, float tY, float tZ);
engine::Vector2 LerpUnclamped(engine::Vector2 a, engine::Vector2 b, float tX, float tY);

// Where the value's projection lies on the line a-b: 0 at a, 1 at b (a == b divides by zero).
float InverseLerpUnclamped(engine::Vector3 a, engine::Vector3 b, engine::Vector3 value);
// The same clamped to [0, 1].
float InverseLerp(engine::Vector3 a, engine::Vector3 b, engine::Vector3 value);

// A point on the chain of points: t (clamped to [0, 1]) walks the chain in n equal parts of t for
// n points, each part going from one point to the next, so the last part rests on the last point.
// Throws std::invalid_argument("Vectors input must have at least one value") for no points.
engine::Vector3 LerpMultiple(std::span<const engine::Vector3> vectorPoints, float t);

inline bool IsAnyNaN(engine::Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
inline bool IsAnyNaN(engine::Vector2 v) { return std::isnan(v.x) || std::isnan(v.y); }
inline bool IsAnyInfinite(engine::Vector3 v) { return std::isinf(v.x) || std::isinf(v.y) || std::isinf(v.z); }
inline bool IsAnyInfinite(engine::Vector2 v) { return std::isinf(v.x) || std::isinf(v.y); }

}  // namespace VectorExt
