/*
 * Checks the smooth damping of one rotation towards another, where the caller keeps the velocity
 * in a quaternion that each call reads and updates. The step length comes from the global
 * TimeDriver, so a frame must begin before the call, and the fixture resets the driver around each
 * test.
 */
#include "foundation/QuaternionExt.h"

#include "engine/core/Time.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::TimeDriver;

namespace {

class QuaternionExtTest : public ::testing::Test {
protected:
    void SetUp() override { TimeDriver::Reset(); }
    void TearDown() override { TimeDriver::Reset(); }
};

TEST_F(QuaternionExtTest, NoTimePassingChangesNothing) {
    // With a step of zero, dividing by the step would produce NaN. Results are compared exactly
    // because nothing may change.
    TimeDriver::BeginFrame(0.0f);
    const Quaternion rot = Quaternion::Euler(0, 30, 0);
    Quaternion deriv{0.1f, 0.2f, 0.3f, 0.4f};
    const Quaternion result = QuaternionExt::SmoothDamp(rot, Quaternion::Euler(0, 90, 0), deriv, 0.2f);
    EXPECT_EQ(result.x, rot.x);
    EXPECT_EQ(result.y, rot.y);
    EXPECT_EQ(result.z, rot.z);
    EXPECT_EQ(result.w, rot.w);
    EXPECT_EQ(deriv.x, 0.1f);
    EXPECT_EQ(deriv.w, 0.4f);
}

TEST_F(QuaternionExtTest, TargetOnTheFarSideOfTheDoubleCoverDoesNotTurn) {
    TimeDriver::BeginFrame(1.0f / 30.0f);
    const Quaternion rot = Quaternion::Euler(10, 40, 5);
    // Negating all four components gives the same rotation, so there is no angle to cover and no
    // velocity should build up.
    const Quaternion opposite{-rot.x, -rot.y, -rot.z, -rot.w};
    Quaternion deriv{0, 0, 0, 0};
    const Quaternion result = QuaternionExt::SmoothDamp(rot, opposite, deriv, 0.3f);
    EXPECT_TRUE(mathtest::SameRotation(result, rot, 1e-6f));
    // A dot product near 1, not -1, shows that the result kept the sign of rot.
    EXPECT_GT(Quaternion::Dot(result, rot), 0.9999f);
    EXPECT_NEAR(deriv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(deriv.w, 0.0f, 1e-6f);
}

TEST_F(QuaternionExtTest, ConvergesOnTheTargetWithUnitResultsAndTangentVelocity) {
    const Quaternion target = Quaternion::Euler(0, 120, 0);
    Quaternion rot = Quaternion::Identity();
    Quaternion deriv{0, 0, 0, 0};
    float previous = Quaternion::Angle(rot, target);
    // 120 frames of 1/60 s are 2 seconds, eight times the smoothing time of 0.25.
    for (int frame = 0; frame < 120; ++frame) {
        TimeDriver::BeginFrame(1.0f / 60.0f);
        rot = QuaternionExt::SmoothDamp(rot, target, deriv, 0.25f);
        const float norm = Quaternion::Dot(rot, rot);
        ASSERT_NEAR(norm, 1.0f, 1e-5f);
        // The velocity left has no part along the result.
        ASSERT_NEAR(Quaternion::Dot(deriv, rot), 0.0f, 1e-5f);
        const float angle = Quaternion::Angle(rot, target);
        // The small allowance absorbs float error in the angle once the target is nearly reached.
        ASSERT_LE(angle, previous + 1e-3f) << "frame " << frame;
        previous = angle;
    }
    EXPECT_LT(previous, 0.5f);
}

}  // namespace
