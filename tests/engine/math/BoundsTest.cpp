/*
 * Checks boxes, rays and planes on numbers small enough to verify by hand. A Bounds is built from
 * its centre and full size but keeps half sizes, and the first test grows one box step by step, so
 * each expectation there depends on the calls before it. The Plane tests cover signed distances
 * and what Raycast reports on a miss.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Plane.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(Bounds, SizeEncapsulateAndContains) {
    Bounds b(Vector3{1, 1, 1}, Vector3{2, 4, 6});
    EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(b.Min(), (Vector3{0, -1, -2}));
    EXPECT_EQ(b.Max(), (Vector3{2, 3, 4}));
    EXPECT_TRUE(b.Contains(Vector3{2, 3, 4}));  // faces are inside
    EXPECT_FALSE(b.Contains(Vector3{2.01f, 0, 0}));
    b.Encapsulate(Vector3{5, 0, 0});
    EXPECT_EQ(b.Max(), (Vector3{5, 3, 4}));
    EXPECT_EQ(b.Min(), (Vector3{0, -1, -2}));
    // This box spans y from -11 to -9 and x from -1 to 1, so the minimum moves on those axes while
    // z stays at -2.
    b.Encapsulate(Bounds(Vector3{0, -10, 0}, Vector3{2, 2, 2}));
    EXPECT_EQ(b.Min(), (Vector3{-1, -11, -2}));
    // Expand adds to the full size, so each face moves out by 1, not 2.
    b.Expand(2);
    EXPECT_EQ(b.Min(), (Vector3{-2, -12, -3}));
    // The box now ends at x = 6, exactly where the other begins (7 - 1).
    EXPECT_TRUE(b.Intersects(Bounds(Vector3{7, 0, 0}, Vector3{2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds(Vector3{8, 0, 0}, Vector3{1, 1, 1})));
}

TEST(Bounds, DistancesAndRays) {
    const Bounds b(Vector3::Zero(), Vector3{2, 2, 2});
    EXPECT_EQ(b.ClosestPoint(Vector3{5, 0.5f, -3}), (Vector3{1, 0.5f, -1}));
    // The nearest point is the edge point (1, 1, 0), giving 2 * 2 + 2 * 2.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3{3, 3, 0}), 8.0f);
    EXPECT_EQ(b.SqrDistance(Vector3{0.5f, 0, 0}), 0.0f);
    float distance = -1;
    // The direction has length 2, yet the distance is in world units: from x = -5 to the face at
    // -1 is 4.
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3{-5, 0, 0}, Vector3{2, 0, 0}), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3::Zero(), Vector3::Up()), distance));
    EXPECT_EQ(distance, 0.0f);  // starts inside
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3{-5, 0, 0}, Vector3::Left())));
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3{-5, 3, 0}, Vector3::Right())));
}

TEST(Plane, SidesDistancesAndRaycast) {
    const Plane floor(Vector3{0, 2, 0}, Vector3{0, 1, 0});  // normal normalised, through y = 1
    EXPECT_EQ(floor.normal, Vector3::Up());
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint(Vector3{3, 4, 5}), 3.0f);
    EXPECT_TRUE(floor.GetSide(Vector3{0, 2, 0}));
    EXPECT_FALSE(floor.SameSide(Vector3{0, 2, 0}, Vector3{0, 0, 0}));
    EXPECT_EQ(floor.ClosestPointOnPlane(Vector3{3, 4, 5}), (Vector3{3, 1, 5}));
    EXPECT_EQ(floor.Flipped().normal, Vector3::Down());
    float enter = 0;
    EXPECT_TRUE(floor.Raycast(Ray(Vector3{0, 5, 0}, Vector3::Down()), enter));
    EXPECT_FLOAT_EQ(enter, 4.0f);
    EXPECT_FALSE(floor.Raycast(Ray(Vector3{0, 5, 0}, Vector3::Up()), enter));
    // On a miss the distance still tells why: negative when the plane lies behind the ray, 0 when
    // the ray runs parallel to it.
    EXPECT_LT(enter, 0.0f);
    EXPECT_FALSE(floor.Raycast(Ray(Vector3{0, 5, 0}, Vector3::Right()), enter));
    EXPECT_EQ(enter, 0.0f);
    // Three points, normal along Cross(b - a, c - a).
    const Plane p(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0});
    EXPECT_TRUE(Near(p.normal, Vector3::Forward()));
}

}  // namespace
