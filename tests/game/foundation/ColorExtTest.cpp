/*
 * Checks that ColorExt averages colours channel by channel, alpha included, whether they come as
 * two to four arguments, as two plus a list, or as one sequence.
 */
#include "foundation/ColorExt.h"

#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

using engine::Color;
using mathtest::Near;

namespace {

TEST(ColorExtTest, SetAAndAverages) {
    EXPECT_TRUE(Near(ColorExt::SetA(Color{0.1f, 0.2f, 0.3f, 1}, 0.5f), Color{0.1f, 0.2f, 0.3f, 0.5f}));

    const Color a{1, 0, 0, 1}, b{0, 1, 0, 0}, c{0, 0, 1, 1}, d{1, 1, 1, 0};
    EXPECT_TRUE(Near(ColorExt::Average(a, b), Color{0.5f, 0.5f, 0, 0.5f}));
    EXPECT_TRUE(Near(ColorExt::Average(a, b, c), Color{1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 2 / 3.0f}));
    EXPECT_TRUE(Near(ColorExt::Average(a, b, c, d), Color{0.5f, 0.5f, 0.5f, 0.5f}));
    const std::vector<Color> rest{c, d};
    EXPECT_TRUE(Near(ColorExt::Average(a, b, rest), Color{0.5f, 0.5f, 0.5f, 0.5f}));

    const std::list<Color> sequence{a, c, c};
    // Repeated colours count each time: c appears twice among three, so blue is 2/3.
    EXPECT_TRUE(Near(ColorExt::Average(sequence), Color{1 / 3.0f, 0, 2 / 3.0f, 1}));
    const std::vector<Color> empty;
    // An empty sequence gives NaN in r and does not throw.
    EXPECT_TRUE(std::isnan(ColorExt::Average(empty).r));
}

}  // namespace
