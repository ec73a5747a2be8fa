/*
 * Pins down the edge cases of the float helpers: rounding of halves, angle wrapping, saturation,
 * damping and noise. Most tests are tables or single calls with exact results. The SmoothDamp
 * tests also watch the velocity, which is passed by reference and carries the motion from one call
 * to the next, so it must be kept between steps and reset between cases.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Mathf = engine::Mathf;

namespace {

TEST(Mathf, EpsilonIsTheSmallestDenormalAndSurvives) {
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    // Would be 0 under flush-to-zero or fast-math.
    volatile float e = Mathf::Epsilon;
    // The volatile read keeps the compiler from working this out in advance, so the floating-point
    // mode at run time is what gets tested.
    EXPECT_GT(e * 8.0f, 0.0f);
    EXPECT_GT(e, 0.0f);
}

TEST(Mathf, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    const float e = Mathf::Epsilon;
    // The tolerance is the larger of 1e-6 times the bigger magnitude and 8 * Epsilon, and the
    // difference must be strictly below it: 7 steps pass, 8 do not.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 1e-7f, true},       // within 1e-6 relative
        {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},        // tolerance grows with magnitude (here 1)
        {1e6f, 1e6f + 2.0f, false},
        {0.0f, 7 * e, true},              // near zero the tolerance is 8 denormal steps
        {0.0f, 8 * e, false},
        {0.0f, -0.0f, true},
        {-1.0f, 1.0f, false},
        {0.0f, 1e-30f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case {
        float value;
        float round;
        int floor, ceil;
    };
    // The odd values catch rounding done as floor(x + 0.5): in float, 0.49999997 + 0.5 becomes 1,
    // and 8388609 + 0.5 becomes 8388610.
    const Case cases[] = {
        {0.5f, 0.0f, 0, 1},       {1.5f, 2.0f, 1, 2},     {2.5f, 2.0f, 2, 3},     {3.5f, 4.0f, 3, 4},
        {-0.5f, 0.0f, -1, 0},     {-1.5f, -2.0f, -2, -1}, {-2.5f, -2.0f, -3, -2}, {2.4f, 2.0f, 2, 3},
        {2.6f, 3.0f, 2, 3},       {-2.6f, -3.0f, -3, -2}, {0.49999997f, 0.0f, 0, 1},
        {-0.49999997f, 0.0f, -1, 0}, {8388609.0f, 8388609.0f, 8388609, 8388609},
    };
    for (const Case& c : cases) {
        // Zero equals negative zero here, so the sign of a rounded -0.5 is not checked.
        EXPECT_EQ(Mathf::Round(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.round)) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    // The int forms saturate instead of overflowing.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    // A plain cast of a float outside the int range is undefined behaviour, so the limits have to
    // be applied before converting.
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, WrappingAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    // Results lie from 0 up to but not including the length, so negatives wrap upwards and 360
    // itself becomes 0.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(360.0f, 360.0f), 0.0f);
    // The value climbs to 2 and then comes back, so 3 gives 1; the cycle repeats every 4, so 5
    // gives 1 as well.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // Half a turn is reported as +180 in either direction.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
    // The result continues from the first angle without wrapping: 350 + 20 * 0.5 = 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f);  // t clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(Mathf, InterpolationAndClamping) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would divide by zero; the answer is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // Only 1 is left to go, so the step of 3 stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
    EXPECT_EQ(Mathf::Min({3, -1, 7}), -1);
    EXPECT_EQ(Mathf::Abs(-4), 4);
    // INT_MIN has no positive counterpart in int, so it comes back unchanged.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MIN);
}

TEST(Mathf, SmoothDampFirstStepMatchesTheCriticallyDampedSpring) {
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    const float decay = 1.0f / (1.0f + 0.2f + 0.48f * 0.04f + 0.235f * 0.008f);
    float velocity = 0.0f;
    const float v = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
    // The start is 10 below the target, and the spring term is (0 - 2 * 10) * 0.1 = -2, so the
    // remaining offset is (-10 - 2) * decay. The velocity is (0 + 2 * 2) * decay.
    EXPECT_NEAR(v, 10.0f - 12.0f * decay, 1e-5f);
    EXPECT_NEAR(velocity, 4.0f * decay, 1e-5f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    for (int i = 0; i < 300; ++i) {
        current = Mathf::SmoothDamp(current, 5.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(current, 5.0f);
        // Together with the upper bound, this rules out any swing past the target and back.
        ASSERT_GE(current, previous);
        previous = current;
    }
    EXPECT_NEAR(current, 5.0f, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);

    // A huge step lands exactly on the target with zero velocity.
    velocity = 100.0f;
    // Even with a starting velocity of 100, passing the target has to end the motion there.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 5.0f, velocity, 0.1f, Mathf::Infinity, 10.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampSpeedLimitAndZeroTime) {
    float velocity = 0.0f;
    const float step = Mathf::SmoothDamp(0.0f, 1000.0f, velocity, 1.0f, 2.0f, 0.5f);
    // A speed limit of 2 over 0.5 seconds allows at most 1 unit of movement.
    EXPECT_LE(step, 2.0f * 0.5f + 1e-4f);

    // No time passes: nothing changes, not even at the target (no 0/0 in the velocity).
    for (float dt : {0.0f, -0.1f}) {
        velocity = 3.0f;
        EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, dt), 1.0f);
        EXPECT_EQ(velocity, 3.0f);
        velocity = 0.0f;
        EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, dt), 5.0f);
        EXPECT_EQ(velocity, 0.0f);
    }
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.02f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    const float a = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.05f);
    // The short way is +20 through 360, not -340, so both the angle and the velocity go up.
    EXPECT_GT(a, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(Mathf, PerlinNoiseStaysInUnitRangeAndVaries) {
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            // Fractional starts and steps make the samples land at many places within the lattice
            // cells, for negative x as well as large y.
            const float x = -37.3f + i * 0.173f;
            const float y = 1000.9f + j * 0.137f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
        }
    }
    // Without this spread check, a function that always returned 0.5 would pass the range test.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // Lattice points sit at the middle; the field is continuous and repeatable.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
    EXPECT_NEAR(Mathf::PerlinNoise(12.3f, 4.56f), Mathf::PerlinNoise(12.3001f, 4.56f), 1e-3f);
    EXPECT_EQ(Mathf::PerlinNoise(12.3f, 4.56f), Mathf::PerlinNoise(12.3f, 4.56f));
    // The two axes are not interchangeable.
    EXPECT_NE(Mathf::PerlinNoise(12.3f, 4.56f), Mathf::PerlinNoise(4.56f, 12.3f));
    // Huge and non-finite coordinates stay in range.
    EXPECT_GE(Mathf::PerlinNoise(1e30f, -1e30f), 0.0f);
    // Coordinates without a lattice position give the middle value.
    EXPECT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 0.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 0.0f), 0.5f);
}

}  // namespace
