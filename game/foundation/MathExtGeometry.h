#pragma once
// The geometric members of MathExt: screen fractions and angles for the touch controls, the
// Fibonacci sphere of the planet's path nodes, and angle, line, averaging and frustum helpers.
// Angles are in degrees unless a name says radians.

#include "foundation/ScreenAxisType.h"

#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <span>
#include <vector>

namespace engine {
class Camera;
class Transform;
}

namespace MathExt {

inline constexpr float FULL_ANGLE = 360.0f;
inline constexpr float STRAIGHT_ANGLE = 180.0f;

// The pixel vector as a fraction of a screen of that size: Width divides both components by the
// width, Height both by the height, Both x by the width and y by the height. A zero divisor gives
// 0 for its component.
engine::Vector2 PixelToScreenPercentage(engine::Vector2 vector, ScreenAxisType axis, int screenWidth,
                                        int screenHeight);
// The same on the screen the game draws to (engine::Screen's width and height).
engine::Vector2 PixelToScreenPercentage(engine::Vector2 vector, ScreenAxisType axis);

// Direction from vec1 to vec2 (or of vec), in (-180, 180], 0 along +x, counter-clockwise positive.
float Vector2AngleInDeg(engine::Vector2 vec1, engine::Vector2 vec2);
float Vector2AngleInDeg(engine::Vector2 vec);
float Vector2AngleInRad(engine::Vector2 vec1, engine::Vector2 vec2);
float Vector2AngleInRad(engine::Vector2 vec);

// `size` unit vectors spread evenly over the sphere; throws std::invalid_argument("size") for a
// negative size.
std::vector<engine::Vector3> FibonacciSphere(int size);

constexpr bool IsOdd(int value) { return (value & 1) != 0; }
constexpr bool IsEven(int value) { return (value & 1) == 0; }
// Approximately equal to itself rounded to the nearest integer (Mathf::Approximately).
bool IsInteger(float value);
constexpr int BoolToInt(bool testBool) { return testBool ? 1 : 0; }
// True for values above 0.
constexpr bool IntToBool(int testInt) { return testInt > 0; }
// |a - b| < tolerance.
bool IsApproximatelyEqual(float a, float b, float tolerance);
// Digit n of x counted from the units digit 0 (negative for negative x).
int GetDigitFromInteger(int x, int n);

// The quadratic Bezier point from s to e with control point p, t unclamped.
engine::Vector3 LerpBezier(engine::Vector3 s, engine::Vector3 e, engine::Vector3 p, float t);
// (value - min) / (max - min); `min` itself when max - min is zero.
float InverseLerpUnclamped(float min, float max, float value);
// b moved by whole turns to within 180 of a, then a + (b - a) * clamp01(t).
float LerpAngle(float a, float b, float t);
// Turned counter-clockwise by `degrees` (the two are the same).
engine::Vector2 Rotate(engine::Vector2 v, float degrees);
engine::Vector2 RotateVector2(engine::Vector2 v, float degrees);
// (cos, sin) of the angle.
engine::Vector2 RadianToVector2(float radian);
engine::Vector2 DegreeToVector2(float degree);
// An angle above 180 becomes 360 - angle (so 350 gives 10), is clamped into [from, to], and gets
// 360 added when negative.
float ClampAngle(float angle, float from, float to);
// The unsigned angle between a and b times the sign of dot(n, a x b) (a zero dot is positive).
float SignedAngleBetween(engine::Vector3 a, engine::Vector3 b, engine::Vector3 n);

// Distance from the point to the segment between the edge points (to the first for a zero-length
// segment).
float LineDistance(engine::Vector3 pointPos, engine::Vector3 edge1Pos, engine::Vector3 edge2Pos);
// The point of the infinite line nearest to `position`, as (x, y) (z is dropped).
engine::Vector2 NearestInfiniteLinePoint(engine::Vector3 linePosition, engine::Vector3 lineDirection,
                                         engine::Vector3 position);
// The point of the segment point1-point2 nearest to `position`.
engine::Vector3 NearestLinePoint(engine::Vector3 point1, engine::Vector3 point2, engine::Vector3 position);

// The mean; the zero vector for none.
engine::Vector2 AverageVector(std::span<const engine::Vector2> positions);
engine::Vector3 AverageVector(std::span<const engine::Vector3> positions);
// The mean world position; the zero vector for none. A null transform throws
// std::invalid_argument("transforms").
engine::Vector3 AveragePosition(std::span<const engine::Transform* const> transforms);

// The axis-aligned box of that centre and size touches or lies inside every plane.
bool IsInsideFrustum(engine::Vector3 pos, engine::Vector3 boundSize, std::span<const engine::Plane> planes);
// The same against the six planes of the camera's view frustum.
bool IsInsideFrustum(engine::Vector3 pos, engine::Vector3 boundSize, const engine::Camera& camera);

// Where a circle meets the line through two points.
struct CircleLineIntersections {
    int count = 0;
    engine::Vector2 first;   // the zero vector when not found
    engine::Vector2 second;  // the zero vector when not found
};

// Count 0 when the points are (almost) the same or the line misses the circle, 1 for a tangent,
// 2 otherwise. Unless `infinite`, the count becomes 0 when no intersection lies within half the
// segment's length of its midpoint (the points are still given).
CircleLineIntersections GetCircleLineIntersections(engine::Vector2 center, float radius, engine::Vector2 point1,
                                                   engine::Vector2 point2, bool infinite);

}  // namespace MathExt
