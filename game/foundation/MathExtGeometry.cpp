/*
 * Stateless geometry helpers for screen coordinates, angles, curves, lines, averages, visibility
 * and circle hits. Many are thin layers over one another: degree forms call the radian forms,
 * LineDistance measures to the point NearestLinePoint finds, and the camera test derives planes
 * for the plane test. Degenerate input is mostly handled at the top of a function, before any
 * division.
 */
#include "foundation/MathExtGeometry.h"

#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Frustum.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <cmath>
#include <stdexcept>

namespace MathExt {

namespace Mathf = engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// The angle factor of the touch controls (180 / this, not Rad2Deg).
constexpr float kPi = 3.1415927f;

// A divisor near zero, such as a screen size of 0, gives 0 instead of infinity or NaN.
float Fraction(float value, float divisor) { return std::fabs(divisor) < Mathf::Epsilon ? 0.0f : value / divisor; }

}  // namespace

// Width and Height divide both components by the same side, which keeps the vector's proportions.
// For (192, 108) on a 1920 by 1080 screen, Both gives (0.1, 0.1) and Width gives (0.1, 0.05625).
Vector2 PixelToScreenPercentage(Vector2 vector, ScreenAxisType axis, int screenWidth, int screenHeight) {
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    switch (axis) {
        case ScreenAxisType::Width: return {Fraction(vector.x, width), Fraction(vector.y, width)};
        case ScreenAxisType::Height: return {Fraction(vector.x, height), Fraction(vector.y, height)};
        case ScreenAxisType::Both: break;
    }
    return {Fraction(vector.x, width), Fraction(vector.y, height)};
}

Vector2 PixelToScreenPercentage(Vector2 vector, ScreenAxisType axis) {
    return PixelToScreenPercentage(vector, axis, engine::Screen::Width(), engine::Screen::Height());
}

float Vector2AngleInDeg(Vector2 vec1, Vector2 vec2) { return Vector2AngleInRad(vec1, vec2) * 180.0f / kPi; }
float Vector2AngleInDeg(Vector2 vec) { return Vector2AngleInRad(vec) * 180.0f / kPi; }
// The direction from vec1 towards vec2, between -pi and pi; swapping the arguments turns it by
// half a circle.
float Vector2AngleInRad(Vector2 vec1, Vector2 vec2) { return std::atan2(vec2.y - vec1.y, vec2.x - vec1.x); }
float Vector2AngleInRad(Vector2 vec) { return std::atan2(vec.y, vec.x); }

std::vector<Vector3> FibonacciSphere(int size) {
    // Tested before the cast below, which would turn a negative size into a huge reservation.
    if (size < 0) throw std::invalid_argument("size");
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(size));
    const float n = static_cast<float>(size);
    for (int i = 0; i < size; ++i) {
        // The half step keeps points off the poles and spaces their heights evenly: with size 4, z
        // is 0.75, 0.25, -0.25 and -0.75, while theta turns by a fixed angle per point.
        const float k = static_cast<float>(i) + 0.5f;
        const float phi = std::acos(1.0f - 2.0f * k / n);
        const float theta = k * 10.166408f;
        points.push_back({std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi)});
    }
    return points;
}

bool IsInteger(float value) { return Mathf::Approximately(value, Mathf::Round(value)); }

// The comparison is strict, so a tolerance of 0 is false even for equal values.
bool IsApproximatelyEqual(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

// Position 0 is the units digit: for x = 1234 and n = 2, two divisions leave 12 and the result is
// 2. Positions past the last digit give 0, and a negative x gives a negative or zero digit.
int GetDigitFromInteger(int x, int n) {
    for (int i = 0; i < n; ++i) x /= 10;
    return x % 10;
}

// Quadratic curve from s to e, pulled towards control point p, which comes last of the three. At t
// = 0.5 the weights are 1/4, 1/2 and 1/4; t is not clamped.
Vector3 LerpBezier(Vector3 s, Vector3 e, Vector3 p, float t) {
    const float u = 1.0f - t;
    return s * (u * u) + p * (2.0f * u * t) + e * (t * t);
}

float InverseLerpUnclamped(float min, float max, float value) {
    if (std::fabs(max - min) < Mathf::Epsilon) return min;
    return (value - min) / (max - min);
}

// Shifts b by whole turns until it lies within 180 degrees of a, then interpolates the short way.
// From 350 to 10, b becomes 370 and t = 0.5 gives 360, so the result is not wrapped into one turn.
float LerpAngle(float a, float b, float t) {
    if (std::isfinite(a) && std::isfinite(b)) {
        // Far apart, jump most of the turns at once; the loops below then take at most a few steps
        // and never spin where 360 is lost in the float's precision.
        const double turns = (static_cast<double>(a) - static_cast<double>(b)) / 360.0;
        if (std::fabs(turns) > 1024.0) b = static_cast<float>(b + std::trunc(turns) * 360.0);
        while (b + 180.0f < a) {
            const float next = b + 360.0f;
            if (next == b) break;
            b = next;
        }
        while (a + 180.0f < b) {
            const float next = b - 360.0f;
            if (next == b) break;
            b = next;
        }
    }
    return a + (b - a) * Mathf::Clamp01(t);
}

// Positive degrees turn from +x towards +y: (1, 0) by 90 becomes (0, 1), up to rounding.
Vector2 Rotate(Vector2 v, float degrees) {
    const float radians = degrees * 0.017453292f;
    const float sin = std::sin(radians);
    const float cos = std::cos(radians);
    return {cos * v.x - sin * v.y, cos * v.y + sin * v.x};
}

Vector2 RotateVector2(Vector2 v, float degrees) { return Rotate(v, degrees); }

Vector2 RadianToVector2(float radian) { return {std::cos(radian), std::sin(radian)}; }
Vector2 DegreeToVector2(float degree) { return RadianToVector2(degree * Mathf::Deg2Rad); }

float ClampAngle(float angle, float from, float to) {
    if (angle > 180.0f) angle = 360.0f - angle;
    angle = Mathf::Clamp(angle, from, to);
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

// The unsigned angle takes its sign from n: positive when the cross product of a and b points to
// n's side, so swapping a and b flips it.
float SignedAngleBetween(Vector3 a, Vector3 b, Vector3 n) {
    return Vector3::Angle(a, b) * Mathf::Sign(Vector3::Dot(n, Vector3::Cross(a, b)));
}

// Measures to the segment between the two edges, not to the endless line through them.
float LineDistance(Vector3 pointPos, Vector3 edge1Pos, Vector3 edge2Pos) {
    return Vector3::Distance(pointPos, NearestLinePoint(edge1Pos, edge2Pos, pointPos));
}

// Projects in three dimensions and then drops z. Normalising first makes the dot product a true
// distance along the line, so the length of lineDirection does not matter.
Vector2 NearestInfiniteLinePoint(Vector3 linePosition, Vector3 lineDirection, Vector3 position) {
    const Vector3 direction = lineDirection.Normalized();
    const Vector3 nearest = linePosition + direction * Vector3::Dot(position - linePosition, direction);
    return {nearest.x, nearest.y};
}

Vector3 NearestLinePoint(Vector3 point1, Vector3 point2, Vector3 position) {
    const Vector3 segment = point2 - point1;
    const float length = segment.Magnitude();
    const Vector3 direction = segment.Normalized();
    // The clamp keeps the result between the end points: on a segment from (0, 0, 0) to (10, 0,
    // 0), position (14, 3, 0) projects to 14 and is held at 10.
    const float along = Mathf::Clamp(Vector3::Dot(position - point1, direction), 0.0f, length);
    return point1 + direction * along;
}

Vector2 AverageVector(std::span<const Vector2> positions) {
    if (positions.empty()) return Vector2::Zero();
    Vector2 sum;
    for (const Vector2 p : positions) sum += p;
    return sum / static_cast<float>(positions.size());
}

Vector3 AverageVector(std::span<const Vector3> positions) {
    if (positions.empty()) return Vector3::Zero();
    Vector3 sum;
    for (const Vector3 p : positions) sum += p;
    return sum / static_cast<float>(positions.size());
}

Vector3 AveragePosition(std::span<const engine::Transform* const> transforms) {
    if (transforms.empty()) return Vector3::Zero();
    Vector3 sum;
    for (const engine::Transform* t : transforms) {
        // A null entry throws instead of being skipped, so the divisor below matches the number of
        // positions summed.
        if (!t) throw std::invalid_argument("transforms");
        sum += t->Position();
    }
    return sum / static_cast<float>(transforms.size());
}

bool IsInsideFrustum(Vector3 pos, Vector3 boundSize, std::span<const engine::Plane> planes) {
    return engine::Frustum::TestPlanesAABB(planes, engine::Bounds(pos, boundSize));
}

bool IsInsideFrustum(Vector3 pos, Vector3 boundSize, const engine::Camera& camera) {
    // Projection times world-to-camera yields planes in world space, so pos must be a world
    // position. They are recomputed on each call; to test many boxes against one camera, compute
    // them once and use the overload above.
    const auto planes = engine::Frustum::CalculatePlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    return IsInsideFrustum(pos, boundSize, planes);
}

// Puts point1 + t * (dx, dy) into the circle's equation and solves the quadratic for t, which is 0
// at point1 and 1 at point2. For radius 5 around the origin and a line from (-10, 0) to (10, 0), a
// = 400, b = -400, c = 75 and det = 40000, so t is 0.75 and 0.25, giving x = 5 and x = -5.
CircleLineIntersections GetCircleLineIntersections(Vector2 center, float radius, Vector2 point1, Vector2 point2,
                                                   bool infinite) {
    CircleLineIntersections result;
    const float dx = point2.x - point1.x;
    const float dy = point2.y - point1.y;
    const float a = dx * dx + dy * dy;
    const float b = 2.0f * (dx * (point1.x - center.x) + dy * (point1.y - center.y));
    const float c = (point1.x - center.x) * (point1.x - center.x) + (point1.y - center.y) * (point1.y - center.y) -
                    radius * radius;
    const float det = b * b - 4.0f * a * c;
    // Nearly coincident points define no line and would make the divisor vanish; a negative det
    // means the line misses the circle.
    if (a <= 1e-7f || det < 0.0f) return result;

    const auto at = [&](float t) { return Vector2{point1.x + t * dx, point1.y + t * dy}; };
    if (det == 0.0f) {
        result.count = 1;
        result.first = at(-b / (2.0f * a));
    } else {
        const float root = std::sqrt(det);
        result.count = 2;
        // Since a is positive, first is the hit further along towards point2.
        result.first = at((-b + root) / (2.0f * a));
        result.second = at((-b - root) / (2.0f * a));
    }

    if (!infinite) {
        const Vector2 middle = (point1 + point2) * 0.5f;
        const float halfLength = std::sqrt(a) * 0.5f;
        // Hits already lie on the line, so being within half a length of the middle means being on
        // the segment. One such hit keeps the whole result, so the other may lie outside.
        const bool onSegment = Vector2::Distance(result.first, middle) <= halfLength ||
                               (result.count == 2 && Vector2::Distance(result.second, middle) <= halfLength);
        // Only the count is cleared and the points keep their values, so callers must read count
        // first.
        if (!onSegment) result.count = 0;
    }
    return result;
}

}  // namespace MathExt
