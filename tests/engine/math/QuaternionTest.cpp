/*
 * Pins down the rotation conventions: left-handed axes, the order in which Euler angles apply, and
 * the range of the angles read back. Results are mostly judged by the rotation they produce, since
 * q and -q turn vectors identically although their components differ. Fixed cases cover the known
 * directions, and a seeded random sweep covers the Euler round trip. Degenerate inputs such as
 * zero axes, parallel vectors and the Euler poles have their own expectations, because the usual
 * formulas have no unique answer there.
 */
#include "engine/math/Quaternion.h"

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

TEST(Quaternion, DefaultIsIdentityAndCompositionOrder) {
    EXPECT_EQ(Quaternion{}, Quaternion::Identity());
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion roll = Quaternion::AngleAxis(90, Vector3::Forward());
    // (a * b) applies b first.
    EXPECT_TRUE(Near((yaw * roll) * Vector3::Up(), yaw * (roll * Vector3::Up())));
    EXPECT_TRUE(Near(Quaternion::Identity() * Vector3{1, 2, 3}, Vector3{1, 2, 3}));
}

TEST(Quaternion, PositiveAnglesTurnClockwiseLookingAlongTheAxis) {
    struct Case {
        Quaternion q;
        Vector3 v, expected;
    };
    const Case cases[] = {
        {Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
        {Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        {Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},  // pitch down
        {Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
        {Quaternion::AngleAxis(180, Vector3::Right()), Vector3::Up(), Vector3::Down()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.v, c.expected)) << c.q;
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // z first: up -> left, then y: left -> forward. (y first would give left.)
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::Up(), Vector3::Forward()));
    // x first leaves right alone, then y: right -> back. (y first, then x, would give up.)
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::Right(), Vector3::Back()));
    // The inputs mix a pitch close to the pole (89), negative angles and angles beyond 180, so the
    // product form must hold outside the plain range too.
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {89, -30, 200}, {0, 0, 0}, {300, 1, 359}};
    for (const Vector3& e : angles) {
        // The product reads right to left: the z turn reaches the vector first, then x, then y.
        const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e;
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Each angle wraps on its own: -10 becomes 350, 370 becomes 10 and -90 becomes 270. The
    // pitches stay within 45 degrees of level, away from the poles where yaw and roll can no
    // longer be told apart.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},      {{-10, 370, -90}, {350, 10, 270}},
        {{0, -0.5f, 0}, {0, 359.5f, 0}},   {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, 0}, {0, 0, 0}},            {{-30, 0, 0}, {330, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.in).EulerAngles(), c.out, 2e-3f)) << c.in;
}

TEST(Quaternion, EulerRoundTripAlsoAtThePoles) {
    // A fixed seed makes the 500 rotations the same on each run, so a failure can be reproduced.
    engine::Random::InitState(11);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = engine::Random::RotationUniform();
        const Vector3 e = q.EulerAngles();
        for (float a : {e.x, e.y, e.z}) {
            ASSERT_GE(a, 0.0f);
            // The range is half open: a full turn must read back as 0, not 360, even after
            // rounding of a tiny negative angle.
            ASSERT_LT(a, 360.0f);
        }
        // The rotations are compared rather than the angles, because different Euler triples can
        // describe one rotation.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-5f)) << e;
    }
    // At a pitch of 90 or -90 the yaw and roll axes line up, so just their combination can be
    // recovered. The convention is roll 0 with yaw carrying both: Euler(90, 30, 40) equals
    // Euler(90, 350, 0), since 30 - 40 = -10, and Euler(-90, 30, 40) equals Euler(-90, 70, 0).
    for (float pitch : {90.0f, -90.0f, 270.0f}) {
        const Quaternion q = Quaternion::Euler(pitch, 30, 40);
        const Vector3 e = q.EulerAngles();
        EXPECT_EQ(e.z, 0.0f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-5f)) << pitch << " -> " << e;
    }
}

TEST(Quaternion, LookRotationIsLeftHanded) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Down()), Quaternion::Euler(90, 0, 0)));
    const Vector3 forwards[] = {{1, 2, 3}, {0, 0, -1}, {-3, 0.5f, 0.1f}};
    // None of these ups is parallel to any of the forwards, so the cross product below is never
    // zero and the expected right vector is well defined.
    const Vector3 ups[] = {{0, 1, 0}, {1, 0, 0}, {0.2f, 1, -0.3f}};
    for (const Vector3& f : forwards) {
        for (const Vector3& u : ups) {
            const Quaternion q = Quaternion::LookRotation(f, u);
            EXPECT_TRUE(Near(q * Vector3::Forward(), f.Normalized()));
            // Right = Cross(up, forward); the rotated up lies in the plane of up and forward.
            EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Cross(u, f).Normalized()));
            // Rules out the upside-down solution, which would have the same forward but the
            // opposite right and up.
            EXPECT_GT(Vector3::Dot(q * Vector3::Up(), u), 0.0f);
        }
    }
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    // A zero forward gives no direction to look in, so the result is the identity instead of NaN
    // components.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    for (const Vector3& f : {Vector3::Up(), Vector3::Down(), Vector3{0, 3, 0}}) {
        // Cross(up, forward) is zero here and the roll is arbitrary, so the test asks just for the
        // right forward and a unit quaternion.
        const Quaternion q = Quaternion::LookRotation(f);  // up parallel to forward
        EXPECT_TRUE(Near(q * Vector3::Forward(), f.Normalized())) << f;
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(Quaternion, FromToAngleAxisAndInverse) {
    struct Case {
        Vector3 from, to;
    };
    // The cases are perpendicular, parallel with different lengths, opposite (twice, once with
    // unequal lengths) and general. Opposite vectors have a zero cross product, so the rotation
    // needs some other perpendicular axis to make its half turn.
    const Case cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{1, 0, 0}, {-1, 0, 0}},
                          {{0, 1, 0}, {0, -3, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}}};
    for (const Case& c : cases) {
        // Lengths play no part: both sides are normalized, and the rotation must carry one
        // direction onto the other.
        EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.Normalized(), c.to.Normalized()))
            << c.from << " -> " << c.to;
    }
    const Quaternion q = Quaternion::Euler(20, 70, -15);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
    float angle;
    Vector3 axis;
    // The axis need not be a unit vector; {0, 0, -2} comes back as the unit vector Back with the
    // angle unchanged.
    Quaternion::AngleAxis(72, Vector3{0, 0, -2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 72.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Back()));
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, InterpolationAngleAndRotateTowards) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp clamps t to 1 and stops at b, while SlerpUnclamped with t = 2 carries on along the
    // same arc to 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    const Quaternion lerped = Quaternion::Lerp(a, b, 0.5f);
    // A plain average of these two quaternions would have length cos(22.5) = 0.924, so a unit
    // result shows that Lerp normalizes.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(lerped, Quaternion::Euler(0, 45, 0)));
    // The shorter arc is taken even when b is given as -b.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // b and negB are the same rotation, so the angle must be exactly 0, not a full turn or a small
    // rounding residue.
    EXPECT_EQ(Quaternion::Angle(b, negB), 0.0f);
    EXPECT_NE(b, negB);  // equality compares the quaternions, not the rotations
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-3f);
    // The step limit of 500 degrees is larger than the 90 that remain, so the result stops at b
    // and does not turn past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500), b));
    // A zero quaternion has no direction to scale up, so normalizing falls back to the identity.
    EXPECT_EQ(Quaternion::Normalize(Quaternion{0, 0, 0, 0}), Quaternion::Identity());
}

}  // namespace
