/*
 * Covers the vector types: arithmetic, conversions, angles, projections and the stepping functions
 * that move a value toward a target. The recurring concerns are that clamped functions never pass
 * their target, that zero vectors and zero time steps give defined results, and that signs follow
 * the left-handed 3D axes. Vector equality is itself approximate, so EXPECT_EQ on vectors
 * tolerates tiny rounding differences; Near is used where larger errors build up. SmoothDamp is
 * the one function here with state: the caller owns the velocity and passes it back in on each
 * step.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "MathExpect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

TEST(Vector3, AggregateArithmeticAndIndexing) {
    constexpr Vector3 a{1, 2, 3};
    // These are evaluated at compile time, so the file stops compiling if the operators lose
    // constexpr.
    static_assert(a.y == 2 && Vector3{}.z == 0);
    static_assert((a + Vector3{1, 1, 1}).z == 4 && (2.0f * a).x == 2 && (-a).y == -2);
    Vector3 b = a;
    b[2] = 9;
    EXPECT_EQ(b.z, 9);
    EXPECT_THROW(b[3], std::out_of_range);
    EXPECT_THROW(Vector2{}[-1], std::out_of_range);
    // Equality is approximate (squared distance below 1e-10).
    EXPECT_EQ(a, (Vector3{1, 2, 3.000005f}));
    // A difference of 1e-4 squares to 1e-8, above the limit; the 5e-6 in the previous check
    // squares to 2.5e-11, below it.
    EXPECT_NE(a, (Vector3{1, 2, 3.0001f}));
    EXPECT_EQ(static_cast<Vector2>(a), (Vector2{1, 2}));
    EXPECT_EQ(static_cast<Vector3>(Vector2{1, 2}), (Vector3{1, 2, 0}));
    // The w component is dropped without dividing by it; a division by 4 would give (0.25, 0.5,
    // 0.75).
    EXPECT_EQ(static_cast<Vector3>(Vector4{1, 2, 3, 4}), a);
}

TEST(Vector3, LeftHandedBasis) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    // Turning from forward to right about up is positive (clockwise seen from above).
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
    // For opposite vectors the cross product is zero and gives no sign, so the result is taken as
    // +180 rather than -180 or 0.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Back(), Vector3::Up()), 180.0f);
}

TEST(Vector3, LengthsAndAngles) {
    EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).Magnitude(), 5.0f);
    EXPECT_EQ((Vector3{0, 0, 1e-6f}).Normalized(), Vector3::Zero());  // below 1e-5: zero
    EXPECT_EQ((Vector3{0, 0, 7}).Normalized(), Vector3::Forward());
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right(), Vector3{1, 1, 0}), 45.0f);
    // A zero vector has no direction; the angle is defined as 0 so that callers do not receive NaN
    // from a division by zero length.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Up(), Vector3::Down()), 180.0f);
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 10, 0}, 2), (Vector3{0, 2, 0}));
    // A vector already shorter than the limit is returned as it is, not stretched to length 2.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 1, 0}, 2), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3{1, 1, 1}, Vector3{1, 4, 5}), 5.0f);
}

TEST(Vector3, Projections) {
    const Vector3 v{2, 3, 4};
    // The length of the second vector must cancel out: dot = 15, squared length = 25, and 15 / 25
    // * 5 = 3.
    EXPECT_EQ(Vector3::Project(v, Vector3{0, 5, 0}), (Vector3{0, 3, 0}));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3{0, 5, 0}), (Vector3{2, 0, 4}));
    // A zero vector would mean dividing by zero, so Project yields zero and ProjectOnPlane, which
    // removes that projection, returns v whole.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
    // The dot product with the normal is -1, so v - 2 * (-1) * up adds 2 to y, turning -1 into 1.
    EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::Up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{4, 0, -4}));
    EXPECT_EQ(Vector3::Min(v, Vector3{3, 1, 4}), (Vector3{2, 1, 4}));
    EXPECT_EQ(Vector3::Max(v, Vector3{3, 1, 4}), (Vector3{3, 3, 4}));
}

// The value 1.41421356 appears twice below for the same reason: a vector of length 2 at 45 degrees
// has components 2 * 0.7071. Slerp gets its length 2 halfway between 1 and 3, RotateTowards by
// adding the allowed 1 to the starting length 1.
TEST(Vector3, InterpolationAndSteps) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), (Vector3{15, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 4), (Vector3{4, 0, 0}));
    // The step of 40 exceeds the distance of 10, so the result is b itself.
    EXPECT_EQ(Vector3::MoveTowards(a, b, 40), b);
    // Slerp turns the direction and blends the length.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3{1, 0, 0}, Vector3{0, 0, 3}, 0.5f), Vector3{1.41421356f, 0, 1.41421356f}));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3{1, 0, 0}, Vector3{0, 0, 3}, 2.0f), Vector3{0, 0, 3}));
    const Vector3 half = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);  // opposite: some perpendicular
    // Infinitely many arcs join opposite vectors, so the test does not fix which one is taken; it
    // requires unit length and a right angle to the start.
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::Right()), 0.0f, 1e-5f);
    // RotateTowards: by at most the given radians and length change, never past the target.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3{5, 0, 0}, engine::Mathf::PI / 4, 1.0f),
                     Vector3{1.41421356f, 0, 1.41421356f}));
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3{5, 0, 0}, 10.0f, 10.0f), Vector3{5, 0, 0}));
}

TEST(Vector3, SmoothDampReachesTheTargetWithoutOvershoot) {
    const Vector3 target{3, -2, 8};
    Vector3 current;
    Vector3 velocity;
    // 400 steps of 1/50 s make 8 s, which is 32 times the smooth time of 0.25 and ample for
    // settling within 1e-4.
    for (int i = 0; i < 400; ++i) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, engine::Mathf::Infinity, 1.0f / 50.0f);
        // The motion starts at the origin, so this dot product measures progress along the target
        // direction. At the target it equals the squared length, 9 + 4 + 64 = 77; a larger value
        // would be overshoot.
        ASSERT_LE(Vector3::Dot(current - Vector3{}, target), target.SqrMagnitude() + 1e-3f);
    }
    EXPECT_TRUE(Near(current, target, 1e-4f));
    // No time: unchanged, velocity kept.
    velocity = Vector3{1, 2, 3};
    // A zero time step must not divide by zero when the velocity is worked out again; the position
    // stays put.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3{}, target, velocity, 0.25f, engine::Mathf::Infinity, 0.0f), Vector3{});
    EXPECT_EQ(velocity, (Vector3{1, 2, 3}));
    // The speed cap holds per vector, not per component.
    velocity = Vector3{};
    const Vector3 step = Vector3::SmoothDamp(Vector3{}, Vector3{100, 100, 0}, velocity, 1.0f, 1.0f, 0.1f);
    // A top speed of 1 over 0.1 s allows a step of 0.1. Capping x and y separately would allow
    // about 0.141 along the diagonal.
    EXPECT_LE(step.Magnitude(), 0.1f + 1e-4f);
}

TEST(Vector2, AnglesAndSteps) {
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);  // counter-clockwise positive
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2{1, 0}, Vector2{-1, 0}), 180.0f);
    EXPECT_EQ(Vector2::MoveTowards(Vector2{}, Vector2{0, 3}, 1), (Vector2{0, 1}));
    // The perpendicular is turned a quarter counter-clockwise, the same positive sense as
    // SignedAngle in 2D.
    EXPECT_EQ(Vector2::Perpendicular(Vector2{1, 0}), (Vector2{0, 1}));
    Vector2 velocity;
    EXPECT_EQ(Vector2::SmoothDamp(Vector2{}, Vector2{1, 1}, velocity, 0.1f, engine::Mathf::Infinity, 0.0f), Vector2{});
    Vector2 v{3, 4};
    // Normalize changes the vector in place: length 5 turns (3, 4) into (0.6, 0.8).
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector2{0.6f, 0.8f}));
}

}  // namespace
