/*
 * Checks that a MinMaxValue takes exactly two draws per evaluation in all four kinds of value, the
 * first for the time on a curve and the second for the blend between two bounds. Scripting each
 * draw to 0 or 1 makes the results exact.
 */
#include "foundation/MinMaxValue.h"

#include "FoundationTestSupport.h"

#include <gtest/gtest.h>

using foundation_test::DrawsOf;
using foundation_test::kValueOne;
using foundation_test::kValueZero;

namespace {

class MinMaxValueTest : public foundation_test::RandomTest {};

TEST_F(MinMaxValueTest, EveryModeDrawsTimeThenBlend) {
    MinMaxValue rising;
    rising.mode = MinMaxValue::Mode::Curve;
    rising.curve.AddKey(0, 0);
    rising.curve.AddKey(1, 10);
    rising.curveMultiplier = 2;
    // The copy keeps the multiplier of 2, so the flat curves at 1 and 3 evaluate to 2 and 6.
    MinMaxValue between = rising;
    between.mode = MinMaxValue::Mode::TwoCurves;
    between.curveMin.AddKey(0, 1);
    between.curveMax.AddKey(0, 3);

    const struct {
        const char* name;
        MinMaxValue value;
        float atTime1Blend0;
        float atTime0Blend1;
    } cases[] = {
        {"constant", MinMaxValue(4), 4, 4},
        {"two constants", MinMaxValue(2, 6), 2, 6},
        {"curve", rising, 20, 0},
        {"two curves", between, 2, 6},
    };
    for (const auto& c : cases) {
        float value = 0;
        // Time 1 and blend 0: the rising curve reads 10, doubled to 20.
        engine::Random::ScriptDraws({kValueOne, kValueZero});
        EXPECT_EQ(DrawsOf([&] { value = c.value.Evaluate(); }), 2u) << c.name;
        EXPECT_FLOAT_EQ(value, c.atTime1Blend0) << c.name;
        engine::Random::ScriptDraws({kValueZero, kValueOne});
        EXPECT_FLOAT_EQ(c.value.Evaluate(), c.atTime0Blend1) << c.name;
    }
}

}  // namespace
