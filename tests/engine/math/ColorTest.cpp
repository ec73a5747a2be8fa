/*
 * Checks colour arithmetic, byte conversion and the HSV round trip, mostly within a small
 * tolerance.
 */
#include "engine/math/Color.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using mathtest::Near;

namespace {

TEST(Color, ArithmeticAndConversions) {
    static_assert(Color{1, 0, 0}.a == 1.0f);
    EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 0.25f), Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White()));
    // Scaling by a number affects alpha too.
    EXPECT_TRUE(Near(Color::Red() * 0.5f, Color{0.5f, 0, 0, 0.5f}));
    EXPECT_TRUE(Near(Color{0.5f, 1, 1, 1} * Color{0.5f, 0, 1, 0.5f}, Color{0.25f, 0, 1, 0.5f}));
    // Channels are clamped to 0..1 first, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color32::FromColor(Color{1, 0.5f, -1, 2}), (Color32{255, 128, 0, 255}));
    EXPECT_TRUE(Near(Color32{255, 0, 51, 255}.ToColor(), Color{1, 0, 0.2f, 1}));
    float h, s, v;
    Color::RGBToHSV(Color{0, 0.5f, 0.5f, 1}, h, s, v);
    // Hue is a fraction of the full circle: cyan at 180 degrees is 0.5.
    EXPECT_NEAR(h, 0.5f, 1e-6f);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), Color{0, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::Red()));
}

}  // namespace
