/*
 * Checks the geometry and number helpers of MathExt against small cases whose results can be
 * worked out by hand. Vector comparisons go through Near, and tables hold the edge cases of one
 * helper together. Tests with transforms or a camera build objects in the global application and
 * shut it down before and after. Those that depend on the screen reset it first, so that its size
 * is known.
 */
#include "foundation/MathExtGeometry.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathExpect.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

using engine::Plane;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(MathExtGeometryTest, PixelToScreenPercentage) {
    struct Case {
        Vector2 pixels;
        ScreenAxisType axis;
        int width, height;
        Vector2 expected;
    };
    // Both divides each coordinate by its own side; Width or Height divides both by that one side,
    // which keeps the pixel proportions. A side of 0 gives 0 instead of a division by zero.
    const Case cases[] = {
        {{540, 960}, ScreenAxisType::Both, 1080, 1920, {0.5f, 0.5f}},
        {{540, 960}, ScreenAxisType::Width, 1080, 1920, {0.5f, 960.0f / 1080.0f}},
        {{540, 960}, ScreenAxisType::Height, 1080, 1920, {540.0f / 1920.0f, 0.5f}},
        {{540, 960}, ScreenAxisType::Both, 0, 1920, {0, 0.5f}},
        {{540, 960}, ScreenAxisType::Width, 0, 1920, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(MathExt::PixelToScreenPercentage(c.pixels, c.axis, c.width, c.height), c.expected))
            << static_cast<int>(c.axis) << " " << c.width;
}

TEST(MathExtGeometryTest, PixelToScreenPercentageOfTheScreen) {
    engine::Screen::Reset();  // 1080 x 1920
    EXPECT_TRUE(Near(MathExt::PixelToScreenPercentage(Vector2{540, 960}, ScreenAxisType::Both), Vector2{0.5f, 0.5f}));
    EXPECT_TRUE(Near(MathExt::PixelToScreenPercentage(Vector2{540, 960}, ScreenAxisType::Width),
                     Vector2{0.5f, 960.0f / 1080.0f}));
    // Follows a changed drawing size.
    engine::Screen::SetResolution(540, 960, false);
    // Both coordinates are divided by the new height: 540 / 960 = 0.5625 and 960 / 960 = 1.
    EXPECT_TRUE(Near(MathExt::PixelToScreenPercentage(Vector2{540, 960}, ScreenAxisType::Height), Vector2{0.5625f, 1.0f}));
    engine::Screen::Reset();
}

TEST(MathExtGeometryTest, AnglesOfVectors) {
    EXPECT_FLOAT_EQ(MathExt::Vector2AngleInDeg(Vector2{0, 0}, Vector2{0, 1}), 90.0f);
    EXPECT_FLOAT_EQ(MathExt::Vector2AngleInDeg(Vector2{0, 0}, Vector2{-1, 0}), 180.0f);
    // The angle is that of the second point seen from the first: (2, 0) - (1, 1) = (1, -1), which
    // points to -45 degrees.
    EXPECT_FLOAT_EQ(MathExt::Vector2AngleInDeg(Vector2{1, 1}, Vector2{2, 0}), -45.0f);
    EXPECT_FLOAT_EQ(MathExt::Vector2AngleInDeg(Vector2{1, 0}), 0.0f);
    EXPECT_FLOAT_EQ(MathExt::Vector2AngleInRad(Vector2{0, 0}, Vector2{0, 2}), engine::Mathf::PI / 2);
    EXPECT_FLOAT_EQ(MathExt::Vector2AngleInRad(Vector2{0, -3}), -engine::Mathf::PI / 2);

    EXPECT_TRUE(Near(MathExt::Rotate(Vector2{1, 0}, 90), Vector2{0, 1}));
    EXPECT_TRUE(Near(MathExt::RotateVector2(Vector2{1, 2}, 180), Vector2{-1, -2}));
    EXPECT_TRUE(Near(MathExt::DegreeToVector2(90), Vector2{0, 1}));
    EXPECT_TRUE(Near(MathExt::RadianToVector2(engine::Mathf::PI), Vector2{-1, 0}));

    EXPECT_FLOAT_EQ(MathExt::SignedAngleBetween(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(MathExt::SignedAngleBetween(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f);
    // Here the axis lies in the plane of the two vectors, so it cannot give a side, and the angle
    // comes out positive.
    EXPECT_FLOAT_EQ(MathExt::SignedAngleBetween(Vector3::Right(), Vector3::Forward(), Vector3::Right()), 90.0f);
}

TEST(MathExtGeometryTest, FibonacciSpherePointsAreUnitAndSpread) {
    const auto one = MathExt::FibonacciSphere(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Near(one[0], Vector3{std::cos(5.083204f), std::sin(5.083204f), 0}));
    EXPECT_TRUE(MathExt::FibonacciSphere(0).empty());
    EXPECT_THROW(MathExt::FibonacciSphere(-1), std::invalid_argument);

    const auto many = MathExt::FibonacciSphere(500);
    ASSERT_EQ(many.size(), 500u);
    Vector3 sum;
    for (const Vector3 p : many) {
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-5f);
        sum += p;
    }
    EXPECT_LT((sum / 500.0f).Magnitude(), 0.01f);  // evenly spread: the mean stays at the centre
    EXPECT_GT(many.front().z, 0.99f);             // from one pole ...
    EXPECT_LT(many.back().z, -0.99f);             // ... to the other
}

TEST(MathExtGeometryTest, IntegerAndBoolHelpers) {
    EXPECT_TRUE(MathExt::IsOdd(3));
    // In C++ -3 % 2 is -1, so comparing the remainder with 1 would miss negative odd numbers.
    EXPECT_TRUE(MathExt::IsOdd(-3));
    EXPECT_TRUE(MathExt::IsEven(0));
    EXPECT_FALSE(MathExt::IsEven(-7));
    EXPECT_TRUE(MathExt::IsInteger(3.0f));
    // This literal rounds to exactly -2 as a float, since the next float beyond -2 is about 2.4e-7
    // away.
    EXPECT_TRUE(MathExt::IsInteger(-2.0000001f));
    EXPECT_FALSE(MathExt::IsInteger(2.5f));
    EXPECT_FALSE(MathExt::IsInteger(0.001f));
    EXPECT_EQ(MathExt::BoolToInt(true), 1);
    EXPECT_EQ(MathExt::BoolToInt(false), 0);
    EXPECT_TRUE(MathExt::IntToBool(2));
    EXPECT_FALSE(MathExt::IntToBool(0));
    // Positive numbers count as true; -1 does not, unlike in a C++ conversion to bool.
    EXPECT_FALSE(MathExt::IntToBool(-1));
    EXPECT_TRUE(MathExt::IsApproximatelyEqual(1.0f, 1.05f, 0.1f));
    // 1.1f - 1.0f comes out slightly above 0.1f, so this case does not show how an exact tie is
    // treated.
    EXPECT_FALSE(MathExt::IsApproximatelyEqual(1.0f, 1.1f, 0.1f));

    struct Digit {
        int x, n, digit;
    };
    // n counts digits from the right, starting at 0: 4321 / 100 = 43, whose last digit is 3. Past
    // the top digit the result is 0, a negative number gives a negative digit (-432 % 10 = -2),
    // and n = -1 on 7 gives 7, as n = 0 would.
    for (const Digit d : {Digit{4321, 0, 1}, Digit{4321, 2, 3}, Digit{4321, 3, 4}, Digit{4321, 4, 0},
                          Digit{-4321, 1, -2}, Digit{7, -1, 7}})
        EXPECT_EQ(MathExt::GetDigitFromInteger(d.x, d.n), d.digit) << d.x << " " << d.n;
}

TEST(MathExtGeometryTest, ScalarLerpsAndAngleClamps) {
    // Equal ends give the end value 2 and not a division by zero. Otherwise the result may leave 0
    // to 1: (5 - 2) / (4 - 2) = 1.5.
    EXPECT_FLOAT_EQ(MathExt::InverseLerpUnclamped(2, 2, 5), 2.0f);
    EXPECT_FLOAT_EQ(MathExt::InverseLerpUnclamped(2, 4, 5), 1.5f);
    EXPECT_FLOAT_EQ(MathExt::InverseLerpUnclamped(2, 4, 1), -0.5f);

    struct Clamp {
        float angle, from, to, expected;
    };
    for (const Clamp c : {Clamp{350, 0, 90, 10}, Clamp{45, 0, 90, 45}, Clamp{120, 0, 90, 90},
                          Clamp{-30, -45, 45, 330}, Clamp{200, -90, 90, 90}})
        EXPECT_FLOAT_EQ(MathExt::ClampAngle(c.angle, c.from, c.to), c.expected) << c.angle;

    struct Lerp {
        float a, b, t, expected;
    };
    // The turn goes the short way from a and the result is not wrapped: 350 to 10 passes through
    // 360, 10 to 350 through 0. t is clamped, so 2 acts as 1, and whole turns in b drop out: 810
    // ends at 90, -700 at 20.
    for (const Lerp c : {Lerp{10, 350, 0.5f, 0}, Lerp{350, 10, 0.5f, 360}, Lerp{0, 90, 2.0f, 90},
                         Lerp{0, 720 + 90, 1.0f, 90}, Lerp{0, -700, 1.0f, 20}, Lerp{0, 180, 1.0f, 180}})
        EXPECT_NEAR(MathExt::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " " << c.b;
    // Far-apart and non-finite angles end (no endless turning).
    EXPECT_NEAR(MathExt::LerpAngle(0, 3.6e6f + 10, 1.0f), 10.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(MathExt::LerpAngle(0, 1e30f, 1.0f)));
    EXPECT_TRUE(std::isnan(MathExt::LerpAngle(0, std::numeric_limits<float>::infinity(), 0.5f)) ||
                std::isinf(MathExt::LerpAngle(0, std::numeric_limits<float>::infinity(), 0.5f)));

    const Vector3 s{0, 0, 0}, e{2, 0, 0}, p{1, 2, 0};
    // p is the control point, passed last: the middle is s/4 + p/2 + e/4 = (1, 1, 0).
    EXPECT_TRUE(Near(MathExt::LerpBezier(s, e, p, 0.5f), Vector3{1, 1, 0}));
    EXPECT_TRUE(Near(MathExt::LerpBezier(s, e, p, 1.0f), e));
    // t is not clamped: at 2 the weights of s, p and e are 1, -4 and 4, giving (-4 + 8, -8, 0).
    EXPECT_TRUE(Near(MathExt::LerpBezier(s, e, p, 2.0f), Vector3{4, -8, 0}));
}

TEST(MathExtGeometryTest, LinesAndAverages) {
    const Vector3 a{0, 0, 0}, b{4, 0, 0};
    EXPECT_FLOAT_EQ(MathExt::LineDistance(Vector3{2, 3, 0}, a, b), 3.0f);
    // The foot of the perpendicular would be at x = 7, past b, so the distance is taken to b
    // itself: a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(MathExt::LineDistance(Vector3{7, 4, 0}, a, b), 5.0f);
    EXPECT_FLOAT_EQ(MathExt::LineDistance(Vector3{0, 3, 4}, a, a), 5.0f);
    EXPECT_TRUE(Near(MathExt::NearestLinePoint(a, b, Vector3{-3, 1, 1}), a));
    EXPECT_TRUE(Near(MathExt::NearestLinePoint(a, b, Vector3{1, 1, 1}), Vector3{1, 0, 0}));
    EXPECT_TRUE(Near(MathExt::NearestLinePoint(b, b, Vector3{1, 1, 1}), b));
    // The infinite line's nearest point, without its z.
    EXPECT_TRUE(Near(MathExt::NearestInfiniteLinePoint(Vector3{0, 1, 5}, Vector3{2, 0, 0}, Vector3{-7, 3, 0}),
                     Vector2{-7, 1}));

    const std::array<Vector3, 3> points3{Vector3{0, 0, 0}, Vector3{3, 3, 0}, Vector3{0, 3, 3}};
    EXPECT_TRUE(Near(MathExt::AverageVector(points3), Vector3{1, 2, 1}));
    const std::array<Vector2, 2> points2{Vector2{1, 1}, Vector2{3, 5}};
    EXPECT_TRUE(Near(MathExt::AverageVector(points2), Vector2{2, 3}));
    EXPECT_TRUE(Near(MathExt::AverageVector(std::span<const Vector3>{}), Vector3{}));
    EXPECT_TRUE(Near(MathExt::AverageVector(std::span<const Vector2>{}), Vector2{}));
}

TEST(MathExtGeometryTest, AveragePositionOfTransforms) {
    engine::Application::Shutdown();
    engine::Transform* parent = engine::GameObject::Create("Parent")->transform();
    parent->SetPosition(Vector3{0, 10, 0});
    engine::Transform* child = engine::GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition(Vector3{4, 0, 0});
    const std::array<engine::Transform*, 2> both{parent, child};
    // The child is at (4, 10, 0) in the world; averaging local positions would give y = 5.
    EXPECT_TRUE(Near(MathExt::AveragePosition(both), Vector3{2, 10, 0}));  // world positions
    EXPECT_TRUE(Near(MathExt::AveragePosition(std::span<const engine::Transform* const>{}), Vector3{}));
    const std::array<const engine::Transform*, 2> withNull{parent, nullptr};
    EXPECT_THROW(MathExt::AveragePosition(withNull), std::invalid_argument);
    engine::Application::Shutdown();
}

TEST(MathExtGeometryTest, BoxAgainstPlanes) {
    // The slab 0 <= x <= 10.
    const std::array<Plane, 2> planes{Plane(Vector3{1, 0, 0}, 0.0f), Plane(Vector3{-1, 0, 0}, 10.0f)};
    EXPECT_TRUE(MathExt::IsInsideFrustum(Vector3{5, 0, 0}, Vector3{1, 1, 1}, planes));
    // The second vector is the box's full size, so this box spans x from -1 to 0 and meets the
    // plane at 0.
    EXPECT_TRUE(MathExt::IsInsideFrustum(Vector3{-0.5f, 0, 0}, Vector3{1, 1, 1}, planes));  // touches
    EXPECT_FALSE(MathExt::IsInsideFrustum(Vector3{-0.6f, 0, 0}, Vector3{1, 1, 1}, planes));
    EXPECT_FALSE(MathExt::IsInsideFrustum(Vector3{12, 0, 0}, Vector3{2, 2, 2}, planes));
}

TEST(MathExtGeometryTest, BoxAgainstACamerasView) {
    engine::Application::Shutdown();
    engine::Screen::Reset();
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // With 90 degrees and aspect 1 the half-width of the view equals the distance, so at z = 10
    // the view reaches x = 10.
    camera->fieldOfView = 90;
    camera->SetAspect(1);
    camera->nearClipPlane = 1;
    camera->farClipPlane = 100;
    EXPECT_TRUE(MathExt::IsInsideFrustum(Vector3{0, 0, 10}, Vector3{1, 1, 1}, *camera));
    EXPECT_FALSE(MathExt::IsInsideFrustum(Vector3{0, 0, -10}, Vector3{1, 1, 1}, *camera));   // behind
    EXPECT_TRUE(MathExt::IsInsideFrustum(Vector3{10.5f, 0, 10}, Vector3{1, 1, 1}, *camera));  // across the side
    // The box's nearest edge is at x = 11.1, z = 10.5, where the view reaches just 10.5.
    EXPECT_FALSE(MathExt::IsInsideFrustum(Vector3{11.6f, 0, 10}, Vector3{1, 1, 1}, *camera));
    EXPECT_FALSE(MathExt::IsInsideFrustum(Vector3{0, 0, 102}, Vector3{2, 2, 2}, *camera));   // beyond far

    // The planes follow the camera's pose: turned to look along +x.
    camera->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3::Right()));
    EXPECT_TRUE(MathExt::IsInsideFrustum(Vector3{10, 0, 0}, Vector3{1, 1, 1}, *camera));
    EXPECT_FALSE(MathExt::IsInsideFrustum(Vector3{0, 0, 10}, Vector3{1, 1, 1}, *camera));
    engine::Application::Shutdown();
}

TEST(MathExtGeometryTest, CircleLineIntersections) {
    const Vector2 centre{0, 0};
    // The last argument chooses between the segment (false) and the endless line through both
    // points (true).
    auto hits = MathExt::GetCircleLineIntersections(centre, 1, Vector2{2, 0}, Vector2{3, 0}, false);
    EXPECT_EQ(hits.count, 0);
    hits = MathExt::GetCircleLineIntersections(centre, 1, Vector2{2, 0}, Vector2{3, 0}, true);
    EXPECT_EQ(hits.count, 2);
    EXPECT_TRUE(Near(hits.first, Vector2{1, 0}));
    EXPECT_TRUE(Near(hits.second, Vector2{-1, 0}));

    hits = MathExt::GetCircleLineIntersections(centre, 1, Vector2{0.5f, 0}, Vector2{3, 0}, false);
    // The segment test accepts the pair as a whole: the crossing at (-1, 0) is counted though it
    // lies off the segment.
    EXPECT_EQ(hits.count, 2);  // one of the two lies on the segment

    hits = MathExt::GetCircleLineIntersections(centre, 1, Vector2{-2, 1}, Vector2{2, 1}, true);
    EXPECT_EQ(hits.count, 1);  // tangent
    EXPECT_TRUE(Near(hits.first, Vector2{0, 1}));
    // A point that is not a hit stays at zero, so read count first: (0, 0) could also be a real
    // hit.
    EXPECT_TRUE(Near(hits.second, Vector2{0, 0}));

    hits = MathExt::GetCircleLineIntersections(centre, 1, Vector2{-2, 2}, Vector2{2, 2}, true);
    EXPECT_EQ(hits.count, 0);  // misses
    EXPECT_TRUE(Near(hits.first, Vector2{0, 0}));

    hits = MathExt::GetCircleLineIntersections(centre, 1, Vector2{0.5f, 0}, Vector2{0.5f, 0.0001f}, true);
    // The line x = 0.5 would cut the circle, but points 0.0001 apart are taken as giving no
    // direction.
    EXPECT_EQ(hits.count, 0);  // the two points are (almost) the same
}

}  // namespace
