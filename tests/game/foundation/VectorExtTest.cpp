/*
 * Checks the vector helpers against results worked out by hand. Vector results go through Near,
 * single numbers are compared directly or as floats, and the NaN constants are compared by their
 * bits. Clamped and unclamped variants get the same kind of input, so the difference between them
 * shows in the expected values. The tests share no state and can run in any order.
 */
#include "foundation/VectorExt.h"

#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(VectorExtTest, ComponentCopiesAndFlattening) {
    EXPECT_TRUE(Near(VectorExt::SetY(Vector3{1, 2, 3}, 0), Vector3{1, 0, 3}));
    EXPECT_TRUE(Near(VectorExt::SetX(Vector3{1, 2, 3}, 9), Vector3{9, 2, 3}));
    EXPECT_TRUE(Near(VectorExt::SetZ(Vector3{1, 2, 3}, 9), Vector3{1, 2, 9}));
    EXPECT_TRUE(Near(VectorExt::SetX(Vector2{1, 2}, 9), Vector2{9, 2}));
    EXPECT_TRUE(Near(VectorExt::SetY(Vector2{1, 2}, 9), Vector2{1, 9}));
    EXPECT_TRUE(Near(VectorExt::AddX(Vector3{1, 2, 3}, 1), Vector3{2, 2, 3}));
    EXPECT_TRUE(Near(VectorExt::AddY(Vector3{1, 2, 3}, 1), Vector3{1, 3, 3}));
    EXPECT_TRUE(Near(VectorExt::AddZ(Vector3{1, 2, 3}, 1), Vector3{1, 2, 4}));
    EXPECT_TRUE(Near(VectorExt::AddX(Vector2{1, 2}, 1), Vector2{2, 2}));
    EXPECT_TRUE(Near(VectorExt::AddY(Vector2{1, 2}, 1), Vector2{1, 3}));
    // The second argument becomes the height y, and the 2D y moves to z: (4, 5) with 6 gives (4,
    // 6, 5). The way back on the next line drops the height.
    EXPECT_TRUE(Near(VectorExt::ToVector3_AsXZ(Vector2{4, 5}, 6), Vector3{4, 6, 5}));
    EXPECT_TRUE(Near(VectorExt::ToVector2_FromXZ(Vector3{4, 6, 5}), Vector2{4, 5}));
    EXPECT_TRUE(Near(VectorExt::Scaled(Vector3{1, 2, 3}, Vector3{2, 3, -1}), Vector3{2, 6, -3}));
    EXPECT_TRUE(Near(VectorExt::Scaled(Vector2{1, 2}, Vector2{2, 3}), Vector2{2, 6}));
    EXPECT_EQ(VectorExt::Max(Vector3{-1, 7, 3}), 7.0f);
    // With all components negative the result is still the largest signed one, so Max neither
    // starts from 0 nor compares magnitudes.
    EXPECT_EQ(VectorExt::Max(Vector3{-1, -7, -3}), -1.0f);
}

TEST(VectorExtTest, PerAxisInterpolationClampsEachT) {
    const Vector3 a{0, 0, 0}, b{10, 20, 30};
    // Each axis has its own t, clamped on its own: 0.5 gives 5, -1 becomes 0 and gives 0, 2
    // becomes 1 and gives 30. Unclamped, the same factors give 20 * -1 = -20 and 30 * 2 = 60.
    EXPECT_TRUE(Near(VectorExt::Lerp(a, b, 0.5f, -1.0f, 2.0f), Vector3{5, 0, 30}));
    EXPECT_TRUE(Near(VectorExt::LerpUnclamped(a, b, 0.5f, -1.0f, 2.0f), Vector3{5, -20, 60}));
    EXPECT_TRUE(Near(VectorExt::Lerp(Vector2{0, 0}, Vector2{10, 20}, 2.0f, 0.25f), Vector2{10, 5}));
    EXPECT_TRUE(Near(VectorExt::LerpUnclamped(Vector2{0, 0}, Vector2{10, 20}, 2.0f, -0.5f), Vector2{20, -10}));
}

TEST(VectorExtTest, InverseLerpProjectsOnTheLine) {
    const Vector3 a{0, 0, 0}, b{2, 0, 0};
    // Only the part along a-b counts: dot((1, 5, -3), (2, 0, 0)) / dot(b - a, b - a) = 2 / 4 =
    // 0.5, whatever the offset to the side.
    EXPECT_FLOAT_EQ(VectorExt::InverseLerpUnclamped(a, b, Vector3{1, 5, -3}), 0.5f);
    EXPECT_FLOAT_EQ(VectorExt::InverseLerpUnclamped(a, b, Vector3{4, 1, 0}), 2.0f);
    EXPECT_FLOAT_EQ(VectorExt::InverseLerp(a, b, Vector3{4, 1, 0}), 1.0f);
    EXPECT_FLOAT_EQ(VectorExt::InverseLerp(a, b, Vector3{-4, 1, 0}), 0.0f);
    // With both ends equal there is no line to project on, and the unclamped result is NaN instead
    // of a made-up 0 or 1.
    EXPECT_TRUE(std::isnan(VectorExt::InverseLerpUnclamped(a, a, Vector3{1, 0, 0})));
}

// With n points t is scaled by n, not n - 1, so the last part rests on the last point. For two
// points t = 0.4 gives 0.8 of the first part, 3.2, and t = 0.75 already gives the end. For three
// points t = 0.5 gives 1.5, halfway from the second to the third.
TEST(VectorExtTest, LerpMultipleWalksTheChainInNParts) {
    const std::vector<Vector3> two{{0, 0, 0}, {4, 0, 0}};
    const std::vector<Vector3> three{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}};
    struct Case {
        const std::vector<Vector3>* points;
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {&two, 0.25f, {2, 0, 0}},    {&two, 0.75f, {4, 0, 0}},    {&two, 1.5f, {4, 0, 0}},
        {&two, -1.0f, {0, 0, 0}},    {&two, 0.0f, {0, 0, 0}},     {&two, 1.0f, {4, 0, 0}},
        {&two, 0.4f, {3.2f, 0, 0}},  {&three, 0.5f, {3, 1.5f, 0}}, {&three, 0.8f, {3, 3, 0}},
        {&three, std::nextafter(1.0f, 0.0f), {3, 3, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(VectorExt::LerpMultiple(*c.points, c.t), c.expected)) << c.t;

    const std::vector<Vector3> one{{7, 8, 9}};
    EXPECT_TRUE(Near(VectorExt::LerpMultiple(one, 0.6f), Vector3{7, 8, 9}));

    const std::vector<Vector3> none;
    // Caught by hand rather than with EXPECT_THROW because the message text is checked too.
    try {
        VectorExt::LerpMultiple(none, 0.5f);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Vectors input must have at least one value");
    }
}

TEST(VectorExtTest, NaNAndInfinityTests) {
    // NaN is unequal to itself, so the constants are compared as bits, which also fixes the sign
    // and the payload.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(VectorExt::NaN3.y), 0x7FC00000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(VectorExt::NaN2.x), 0x7FC00000u);
    EXPECT_TRUE(VectorExt::IsAnyNaN(VectorExt::NaN3));
    EXPECT_TRUE(VectorExt::IsAnyNaN(VectorExt::NaN2));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The two predicates exclude each other: an infinity is not NaN, a NaN is not infinite, and
    // either sign of infinity counts.
    EXPECT_TRUE(VectorExt::IsAnyNaN(Vector3{0, 0, nan}));
    EXPECT_FALSE(VectorExt::IsAnyNaN(Vector3{0, inf, 0}));
    EXPECT_TRUE(VectorExt::IsAnyNaN(Vector2{0, nan}));
    EXPECT_TRUE(VectorExt::IsAnyInfinite(Vector3{0, -inf, 0}));
    EXPECT_FALSE(VectorExt::IsAnyInfinite(Vector3{nan, 0, 0}));
    EXPECT_TRUE(VectorExt::IsAnyInfinite(Vector2{inf, 0}));
    EXPECT_FALSE(VectorExt::IsAnyInfinite(Vector2{1, 2}));
}

}  // namespace
