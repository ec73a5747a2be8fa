/*
 * Checks that Gradient evaluates colour keys and alpha keys as two independent lists, in both
 * blend and fixed mode. Times outside the keys take the nearest end key.
 */
#include "engine/math/Gradient.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Gradient;
using engine::GradientMode;
using mathtest::Near;

namespace {

Gradient RedToBlueFading() {
    Gradient g;
    // Each key is a value followed by its time. Both lists are given in reverse order on purpose,
    // so the results depend on SetKeys sorting them.
    g.SetKeys({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    return g;
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient g;
    EXPECT_TRUE(Near(g.Evaluate(0.3f), Color::White()));
    EXPECT_EQ(g.ColorKeys().size(), 2u);
    EXPECT_EQ(g.AlphaKeys().size(), 2u);
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
    const Gradient g = RedToBlueFading();
    EXPECT_EQ(g.ColorKeys().front().time, 0.0f);  // sorted
    EXPECT_TRUE(Near(g.Evaluate(0.0f), Color{1, 0, 0, 1}));
    // Colour is a quarter of the way to blue, but alpha is already halfway, because its last key
    // is at 0.5.
    EXPECT_TRUE(Near(g.Evaluate(0.25f), Color{0.75f, 0, 0.25f, 0.5f}));
    EXPECT_TRUE(Near(g.Evaluate(0.5f), Color{0.5f, 0, 0.5f, 0}));
    EXPECT_TRUE(Near(g.Evaluate(0.9f), Color{0.1f, 0, 0.9f, 0}));  // after the last alpha key
    EXPECT_TRUE(Near(g.Evaluate(-1.0f), Color{1, 0, 0, 1}));
    EXPECT_TRUE(Near(g.Evaluate(2.0f), Color{0, 0, 1, 0}));
}

TEST(Gradient, FixedModeHoldsEachKeyUpToItsTime) {
    Gradient g = RedToBlueFading();
    g.mode = GradientMode::Fixed;
    EXPECT_TRUE(Near(g.Evaluate(0.0f), Color{1, 0, 0, 1}));
    // Just past the first key, fixed mode already takes the next one, in colour and alpha alike.
    EXPECT_TRUE(Near(g.Evaluate(0.25f), Color{0, 0, 1, 0}));
    EXPECT_TRUE(Near(g.Evaluate(0.5f), Color{0, 0, 1, 0}));
    g.SetAlphaKeys({{0.2f, 0.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}});
    // A key still holds at exactly its own time; a moment later the next key applies.
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f).a, 0.6f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.51f).a, 1.0f);
}

TEST(Gradient, EmptyKeyListsGiveWhiteAndOpaque) {
    Gradient g;
    g.SetKeys({}, {});
    EXPECT_TRUE(Near(g.Evaluate(0.5f), Color::White()));
}

}  // namespace
