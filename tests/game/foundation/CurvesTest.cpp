/*
 * Checks the shared curves and factories of Curves by sampling values and slopes at chosen times,
 * then checks that SetCurveLinear rewrites tangents so that the segments between keys are
 * straight. The expected numbers follow from cubic Hermite segments, where heights and end slopes
 * together fix the shape.
 */
#include "foundation/Curves.h"

#include <gtest/gtest.h>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Slope by central difference.
float Slope(const AnimationCurve& curve, float t) {
    // Callers sample at 0.001 and 0.999, so that both points, a distance h away, stay within 0 to
    // 1.
    const float h = 1e-3f;
    return (curve.Evaluate(t + h) - curve.Evaluate(t - h)) / (2 * h);
}

TEST(CurvesTest, SharedCurvesHaveTheirShapes) {
    struct Case {
        const AnimationCurve* curve;
        float t, value;
    };
    // easeIn goes from slope 0 to slope 1, which pulls the midpoint down by 1/8 to 0.375; easeOut
    // is its mirror and reaches 0.625.
    const Case cases[] = {
        {&Curves::smooth, 0, 0},        {&Curves::smooth, 0.5f, 0.5f},  {&Curves::smooth, 1, 1},
        {&Curves::linear, 0.3f, 0.3f},  {&Curves::linear, 0.8f, 0.8f},  {&Curves::easeIn, 0.5f, 0.375f},
        {&Curves::easeOut, 0.5f, 0.625f}, {&Curves::wave, 0, 0},        {&Curves::wave, 0.5f, 1},
        {&Curves::wave, 1, 0},          {&Curves::straight, 0.3f, 1},   {&Curves::straight, 0.9f, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << c.t;
    EXPECT_NEAR(Slope(Curves::smooth, 0.001f), 0.0f, 0.01f);
    EXPECT_NEAR(Slope(Curves::smooth, 0.999f), 0.0f, 0.01f);
    EXPECT_NEAR(Slope(Curves::easeIn, 0.999f), 1.0f, 0.01f);
    EXPECT_NEAR(Slope(Curves::easeOut, 0.001f), 1.0f, 0.01f);
}

TEST(CurvesTest, FactoriesScaleTheHeightButNotTheTangents) {
    const AnimationCurve linear2 = Curves::CreateLinearCurve(2);
    EXPECT_FLOAT_EQ(linear2.Evaluate(1), 2.0f);
    // With height 2 and both slopes 1 the value at 0.25 is 0.40625. The midpoint would be exactly
    // 1 and hide the bend.
    EXPECT_NE(linear2.Evaluate(0.25f), 0.5f);  // end slopes stay 1 while it rises by 2
    EXPECT_FLOAT_EQ(linear2[0].outTangent, 1.0f);
    EXPECT_FLOAT_EQ(linear2[1].inTangent, 1.0f);

    const AnimationCurve inverse = Curves::CreateSmoothInverseCurve(3);
    EXPECT_FLOAT_EQ(inverse.Evaluate(0), 3.0f);
    EXPECT_FLOAT_EQ(inverse.Evaluate(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(inverse.Evaluate(1), 0.0f);
    EXPECT_FLOAT_EQ(Curves::CreateWaveCurve(4).Evaluate(0.5f), 4.0f);
    EXPECT_FLOAT_EQ(Curves::CreateStraightCurve(2.5f).Evaluate(0.7f), 2.5f);
    EXPECT_FLOAT_EQ(Curves::CreateSmoothCurve(2).Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Curves::CreateEaseInCurve(1).Evaluate(0.5f), 0.375f);
    EXPECT_FLOAT_EQ(Curves::CreateEaseOutCurve(1).Evaluate(0.5f), 0.625f);
}

TEST(CurvesTest, SetCurveLinearMakesEverySegmentStraight) {
    AnimationCurve curve{Keyframe{0, 0, 5, 5}, Keyframe{1, 1, 5, 5}, Keyframe{2, 0, 5, 5}};
    Curves::SetCurveLinear(curve);
    // Each pair holds the in and out tangents: the rise over run of the neighbouring segment, 1
    // then -1, and 0 on the outer sides, which have no neighbour.
    const float expected[3][2] = {{0, 1}, {1, -1}, {-1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(curve[i].inTangent, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(curve[i].outTangent, expected[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(curve[1].time, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].value, 1.0f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-6f);

    AnimationCurve single{Keyframe{0.5f, 2, 3, 4}};
    Curves::SetCurveLinear(single);
    EXPECT_FLOAT_EQ(single[0].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(single[0].outTangent, 0.0f);

    AnimationCurve empty;
    Curves::SetCurveLinear(empty);
    EXPECT_EQ(empty.Length(), 0);
}

}  // namespace
