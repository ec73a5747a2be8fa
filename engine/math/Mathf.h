#pragma once
// Float maths helpers of the engine. Angles in degrees unless a name says radians.


#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
// The smallest positive float: the denormal 1.4e-45 (never build with flush-to-zero).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
bool Approximately(float a, float b);

inline float Abs(float f) { return std::fabs(f); }
// INT_MIN has no positive counterpart and stays INT_MIN.
inline constexpr int Abs(int i) {
    return static_cast<int>(i < 0 ? 0u - static_cast<unsigned>(i) : static_cast<unsigned>(i));
}
// a < b ? a : b and a > b ? a : b, so a NaN in b gives a.
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
// Of a list; 0 for an empty list.
float Min(std::initializer_list<float> values);
float Max(std::initializer_list<float> values);
int Min(std::initializer_list<int> values);
int Max(std::initializer_list<int> values);
// 1 for zero and positive values (also -0), -1 for negative ones and NaN.
inline constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float p) { return std::exp(p); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

inline constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
float Round(float f);
float Floor(float f);
float Ceil(float f);
// The int forms saturate at the int range; NaN gives 0.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);
// The floor of a double as a 64-bit integer, saturating likewise (for loop counts of long times).
long long FloorToInt64(double d);

inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Hermite ease between from and to, t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// Moves at most maxDelta towards target, never past it (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length]: length itself comes out only when t lies a rounding error below a
// multiple of length.
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shorter way round, t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring from current towards target. `currentVelocity` is the caller's state,
// kept between calls; `smoothTime` (at least 1e-4) is roughly the time to reach the target; the
// speed is capped by maxSpeed. The result never overshoots the target (it is then the target and
// the velocity 0). A deltaTime of 0 or less changes nothing. Callers pass the frame's delta
// themselves (maths knows no clock).
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// SmoothDamp of an angle in degrees along the shorter way round.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// Two-dimensional gradient noise in [0, 1] (0.5 on every integer lattice point, period 256 on
// both axes). Non-finite input gives 0.5.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
