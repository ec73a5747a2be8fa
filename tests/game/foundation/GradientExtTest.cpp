/*
 * Checks that Clone copies a gradient's mode and keys, and that LerpAlpha writes scaled copies of
 * an original's alpha keys into a target. Make supplies gradients that differ just in their alpha
 * keys. LerpAlpha needs the same number of alpha keys in both and otherwise logs an error instead
 * of applying the change.
 */
#include "foundation/GradientExt.h"

#include "engine/core/Debug.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;

namespace {

Gradient Make(std::vector<GradientAlphaKey> alphas) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    g.SetKeys({{Color::Red(), 0.0f}, {Color::Blue(), 0.7f}}, std::move(alphas));
    return g;
}

TEST(GradientExtTest, CloneCopiesModeAndKeys) {
    const Gradient original = Make({{0.2f, 0.0f}, {0.9f, 0.5f}});
    const Gradient copy = GradientExt::Clone(original);
    EXPECT_EQ(copy.mode, GradientMode::Fixed);
    ASSERT_EQ(copy.ColorKeys().size(), 2u);
    EXPECT_TRUE(mathtest::Near(copy.ColorKeys()[1].color, Color::Blue()));
    EXPECT_FLOAT_EQ(copy.ColorKeys()[1].time, 0.7f);
    ASSERT_EQ(copy.AlphaKeys().size(), 2u);
    EXPECT_FLOAT_EQ(copy.AlphaKeys()[1].alpha, 0.9f);
    EXPECT_FLOAT_EQ(copy.AlphaKeys()[1].time, 0.5f);
}

TEST(GradientExtTest, LerpAlphaScalesTheOriginalsAlphas) {
    const Gradient original = Make({{0.5f, 0.0f}, {1.0f, 0.4f}});
    Gradient target = Make({{1.0f, 0.1f}, {1.0f, 0.9f}});
    struct Case {
        float from, to, t, factor;
    };
    // The factor runs between from and to with t clamped to 0..1: 0.2 to 0.6 at 0.5 gives 0.4, and
    // t = -3 counts as 0, so 1 to 0 gives 1.
    for (const Case c : {Case{0, 1, 0.5f, 0.5f}, Case{0, 1, 2.0f, 1.0f}, Case{1, 0, -3.0f, 1.0f}, Case{0.2f, 0.6f, 0.5f, 0.4f}}) {
        Gradient& returned = GradientExt::LerpAlpha(target, original, c.from, c.to, c.t);
        EXPECT_EQ(&returned, &target);
        ASSERT_EQ(target.AlphaKeys().size(), 2u);
        // The base is the original's alpha, not the target's last result, so repeated calls on one
        // target do not compound. Key times come from the original too.
        EXPECT_FLOAT_EQ(target.AlphaKeys()[0].alpha, 0.5f * c.factor) << c.t;
        EXPECT_FLOAT_EQ(target.AlphaKeys()[0].time, 0.0f);
        EXPECT_FLOAT_EQ(target.AlphaKeys()[1].alpha, 1.0f * c.factor) << c.t;
        EXPECT_FLOAT_EQ(target.AlphaKeys()[1].time, 0.4f);
    }
}

TEST(GradientExtTest, LerpAlphaRefusesADifferentKeyCount) {
    engine::LogCapture log;
    const Gradient original = Make({{0.5f, 0.0f}, {1.0f, 0.4f}, {0.0f, 1.0f}});
    Gradient target = Make({{1.0f, 0.1f}, {1.0f, 0.9f}});
    GradientExt::LerpAlpha(target, original, 0, 1, 0.5f);
    EXPECT_TRUE(log.Contains("Original gradient has different count of alpha keys", engine::LogType::Error));
    EXPECT_FLOAT_EQ(target.AlphaKeys()[0].time, 0.1f);
    EXPECT_FLOAT_EQ(target.AlphaKeys()[0].alpha, 1.0f);
}

}  // namespace
