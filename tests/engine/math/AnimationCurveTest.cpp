#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// The shared easing shapes of the game, keys as (time, value, in, out).
const AnimationCurve kLinear{{0, 0, 1, 1}, {1, 1, 1, 1}};
const AnimationCurve kSmooth{{0, 0, 0, 0}, {1, 1, 0, 0}};
const AnimationCurve kEaseIn{{0, 0, 0, 0}, {1, 1, 1, 1}};
const AnimationCurve kEaseOut{{0, 0, 1, 1}, {1, 1, 0, 0}};
const AnimationCurve kWave{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};

TEST(AnimationCurve, HermiteSegmentsOfTheEasingShapes) {
    struct Case {
        std::string name;
        const AnimationCurve& curve;
        float t, expected;
    };
    const Case cases[] = {
        {"smooth", kSmooth, 0.0f, 0.0f},     {"smooth", kSmooth, 0.5f, 0.5f},   {"smooth", kSmooth, 1.0f, 1.0f},
        {"smooth", kSmooth, 0.25f, 0.15625f}, {"linear", kLinear, 0.3f, 0.3f},   {"linear", kLinear, 0.8f, 0.8f},
        {"easeIn", kEaseIn, 0.5f, 0.375f},   {"easeOut", kEaseOut, 0.5f, 0.625f}, {"wave", kWave, 0.0f, 0.0f},
        {"wave", kWave, 0.5f, 1.0f},         {"wave", kWave, 1.0f, 0.0f},         {"wave", kWave, 0.25f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f) << c.name << " at " << c.t;
    // Zero slope at both ends of smooth.
    EXPECT_NEAR(kSmooth.Evaluate(1e-3f), 0.0f, 1e-5f);
    EXPECT_NEAR(kSmooth.Evaluate(1.0f - 1e-3f), 1.0f, 1e-5f);
}

TEST(AnimationCurve, TangentsAreScaledByTheSegmentWidth) {
    // Slope 1 over a segment two units wide is a straight line; unscaled tangents would bend it.
    const AnimationCurve wide{{0, 0, 1, 1}, {2, 2, 1, 1}};
    for (float t : {0.25f, 0.5f, 1.0f, 1.7f}) EXPECT_NEAR(wide.Evaluate(t), t, 1e-6f) << t;
    // Slope 1 while rising by 2 over one unit is not straight.
    const AnimationCurve tall{{0, 0, 1, 1}, {1, 2, 1, 1}};
    EXPECT_NEAR(tall.Evaluate(0.25f), 0.40625f, 1e-6f);
    EXPECT_NEAR(tall.Evaluate(0.5f), 1.0f, 1e-6f);
    // Each segment uses its own width.
    const AnimationCurve mixed{{0, 0, 0, 1}, {1, 1, 1, 1}, {5, 5, 1, 0}};
    EXPECT_NEAR(mixed.Evaluate(3.0f), 3.0f, 1e-6f);
    EXPECT_NEAR(mixed.Evaluate(2.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(mixed.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, ClampsOutsideItsKeysAndHandlesFewKeys) {
    EXPECT_EQ(kEaseIn.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(kEaseIn.Evaluate(7.0f), 1.0f);
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
    const AnimationCurve single{{2, 4, 9, 9}};
    EXPECT_EQ(single.Evaluate(-1.0f), 4.0f);
    EXPECT_EQ(single.Evaluate(5.0f), 4.0f);
    // An infinite tangent makes the segment a step.
    const AnimationCurve stepped{{0, 1, 0, engine::Mathf::Infinity}, {1, 3, 0, 0}};
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurve, KeyAccessKeepsTimeOrder) {
    AnimationCurve curve{{1, 10, 0, 0}, {0, 0, 0, 0}};  // sorted on construction
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(Keyframe{0.5f, 7, 0, 0}), -1);  // time taken: no change
    EXPECT_EQ(curve[1].value, 5.0f);
    EXPECT_EQ(curve.AddKey(Keyframe{3, 30, 0, 0}), 3);

    // Moving a key re-sorts; onto a taken time the key keeps its old time.
    EXPECT_EQ(curve.MoveKey(3, Keyframe{0.25f, 2.5f, 0, 0}), 1);
    EXPECT_EQ(curve[1].value, 2.5f);
    EXPECT_EQ(curve.MoveKey(1, Keyframe{1, 99, 0, 0}), 1);
    EXPECT_EQ(curve[1].time, 0.25f);
    EXPECT_EQ(curve[1].value, 99.0f);

    curve.RemoveKey(0);
    EXPECT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys().front().time, 0.25f);
    EXPECT_THROW(curve[3], std::out_of_range);
    EXPECT_THROW(curve[-1], std::out_of_range);
    EXPECT_THROW(curve.RemoveKey(5), std::out_of_range);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe{}), std::out_of_range);

    curve.SetKeys({{2, 0, 0, 0}, {-1, 0, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(curve[0].time, -1.0f);
    EXPECT_EQ(curve[2].time, 2.0f);
}

}  // namespace
