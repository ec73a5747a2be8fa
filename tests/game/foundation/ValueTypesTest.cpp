// RangeF, RangeI, Optional and Orientation.

#include "foundation/Optional.h"
#include "foundation/Orientation.h"
#include "foundation/RangeF.h"
#include "foundation/RangeI.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "FoundationTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using foundation_test::DrawsOf;
using foundation_test::Handle;
using foundation_test::kValueOne;
using foundation_test::kValueZero;
using engine::Random::ScriptDraws;

class ValueTypes : public foundation_test::RandomTest {};

// Runs f and returns the message of the exception E it throws. The fallback text makes a
// comparison fail if nothing is thrown, and an exception of another type passes through to the
// test framework.
template <class E, class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}

// Equal bounds leave nothing to choose, so no random number is used up. The constructor with one
// value sets both bounds to it.
TEST_F(ValueTypes, RangeFPicks) {
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RangeF(2, 2).GetRandom(), 2.0f); }), 0u);
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RangeF(7).GetRandom(), 7.0f); }), 0u);
    struct Case {
        RangeF range;
        std::uint32_t draw;
        float expected;
    };
    // The result is min + t * (max - min), which also works for reversed bounds: {5, 1} with t = 1
    // gives 5 - 4 = 1. The draw 0x80000000 is half of the 32-bit range, so {-1, 1} gives -1 + 0.5
    // * 2 = 0.
    for (const Case& c : {Case{{2, 5}, kValueZero, 2}, Case{{2, 5}, kValueOne, 5}, Case{{5, 1}, kValueOne, 1},
                          Case{{-1, 1}, 0x80000000u, 0.0f}}) {
        ScriptDraws({c.draw});
        float result = 0;
        EXPECT_EQ(DrawsOf([&] { result = c.range.GetRandom(); }), 1u);
        EXPECT_NEAR(result, c.expected, 1e-6f) << c.range.ToString();
    }
}

TEST_F(ValueTypes, RangeIPicksIncludeTheMaximum) {
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RangeI(4, 4).GetRandom(), 4); }), 0u);
    // One draw d gives min + d % (max - min + 1); reversed bounds draw in (max + 1, min].
    struct Case {
        RangeI range;
        std::uint32_t draw;
        int expected;
    };
    // {3, 5} has three values, so draw 2 gives 5 and draw 3 wraps to 3. {5, 1} counts down through
    // 5, 4, 3, so draw 2 gives 3 and the bound 1 is not reached. {5, 4} has an empty interval,
    // gives 5 and still uses its draw. The last four cases sit at the limits of int, where max + 1
    // or the number of values no longer fits: the full range has 2^32 values, and draw 5 must give
    // INT_MIN + 5.
    for (const Case& c : {Case{{3, 5}, 2, 5}, Case{{3, 5}, 3, 3}, Case{{5, 1}, 2, 3}, Case{{5, 1}, 0, 5},
                          Case{{5, 4}, 9, 5}, Case{{INT_MAX - 1, INT_MAX}, 1, INT_MAX},
                          Case{{INT_MAX - 1, INT_MAX}, 2, INT_MAX - 1}, Case{{0, INT_MAX}, 0x7FFFFFFFu, INT_MAX},
                          Case{{INT_MIN, INT_MAX}, 5, INT_MIN + 5}}) {
        ScriptDraws({c.draw});
        int result = 0;
        EXPECT_EQ(DrawsOf([&] { result = c.range.GetRandom(); }), 1u);
        EXPECT_EQ(result, c.expected) << c.range.ToString() << " draw " << c.draw;
    }
}

TEST_F(ValueTypes, RangeOperations) {
    EXPECT_EQ(RangeF(5, 1).ValidateNormal(), RangeF(1, 5));
    EXPECT_EQ(RangeF(1, 5).ValidateNormal(), RangeF(1, 5));
    // The two types repair reversed bounds differently: RangeF swaps them, while RangeI raises the
    // maximum to the minimum.
    EXPECT_EQ(RangeI(5, 1).ValidateNormal(), RangeI(5, 5));
    EXPECT_EQ(RangeI(1, 5).ValidateNormal(), RangeI(1, 5));
    EXPECT_EQ(RangeF(-1, 10).Clamp(0, 5), RangeF(0, 5));
    // RangeF holds both bounds inside the limits. RangeI just raises its minimum to the lower
    // limit and lowers its maximum to the upper one, so {7, 9} becomes the reversed range {7, 5}.
    EXPECT_EQ(RangeF(7, 9).Clamp(0, 5), RangeF(5, 5));
    EXPECT_EQ(RangeI(7, 9).Clamp(0, 5), RangeI(7, 5));
    EXPECT_EQ(RangeI(-3, 2).Clamp(0, 5), RangeI(0, 2));
    EXPECT_EQ(RangeF(4, 1).GetDistance(), 3.0f);
    EXPECT_EQ(RangeI(-2, 5).GetDistance(), 7);
    // The distance has no sign, so reversed bounds give the same result. At the extremes INT_MAX -
    // INT_MIN wraps to -1, which gives 1.
    EXPECT_EQ(RangeI(5, -2).GetDistance(), 7);
    // The difference wraps as 32-bit arithmetic; a distance of 2^31 has no int and throws.
    EXPECT_EQ(RangeI(INT_MIN, INT_MAX).GetDistance(), 1);
    EXPECT_THROW(RangeI(0, INT_MIN).GetDistance(), std::overflow_error);
    EXPECT_EQ(RangeF(1.5f, -2).ToArray(), (std::array<float, 2>{1.5f, -2}));
    EXPECT_EQ(RangeI(3, 4).ToArray(), (std::array<int, 2>{3, 4}));
    EXPECT_EQ(RangeF(1.5f, -2).ToString(), "(1.5, -2)");
    EXPECT_EQ(RangeI(3, -4).ToString(), "(3, -4)");
    EXPECT_EQ(RangeI::Zero, RangeI(0, 0));
    EXPECT_TRUE(RangeI(1, 2) != RangeI(1, 3));
    // NaN is not equal to itself, so two ranges built from the same values still differ.
    EXPECT_FALSE(RangeF(std::nanf(""), 1).Equals(RangeF(std::nanf(""), 1)));
}

// An array must hold exactly two values, which are taken in order without sorting. A null pointer
// is reported differently from an empty array: the first gives "array", the second the message
// about the length.
TEST_F(ValueTypes, RangeArrayConstructors) {
    const std::vector<float> pair{2, 3};
    const std::vector<float> three(3);
    // Typed null pointers select the pointer constructor, where a bare nullptr would leave the
    // element type open.
    const std::vector<float>* noFloats = nullptr;
    const std::vector<int>* noInts = nullptr;
    EXPECT_EQ(RangeF(pair), RangeF(2, 3));
    EXPECT_EQ(RangeF(&pair), RangeF(2, 3));
    EXPECT_EQ(RangeI(std::vector<int>{4, 1}), RangeI(4, 1));
    // The braces matter: RangeF(three); as a statement would declare a new variable called three
    // and construct nothing from the vector.
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { RangeF{three}; }), "Length of array is not 2");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { RangeF{std::span<const float>()}; }), "Length of array is not 2");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { RangeI{std::vector<int>{1}}; }), "Length of array is not 2");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { RangeF{noFloats}; }), "array");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { RangeI{noInts}; }), "array");
}

// The hash is min * -1521134295 + max + 692483016, kept to 32 bits. The expected values are worked
// out in 64 bits, where even INT_MAX times the factor fits, and wrap then keeps the low 32 bits.
TEST_F(ValueTypes, RangeHashes) {
    auto wrap = [](std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); };
    EXPECT_EQ(RangeI(1, 2).GetHashCode(), wrap(-1521134295LL + 2 + 692483016));
    EXPECT_EQ(RangeI(INT_MAX, INT_MAX).GetHashCode(), wrap(INT_MAX * -1521134295LL + INT_MAX + 692483016));
    EXPECT_EQ(RangeI(0, 0).GetHashCode(), 692483016);
    // A float hashes as its bits; both zeros hash alike, as they are equal.
    EXPECT_EQ(RangeF(0, 1).GetHashCode(), wrap(0x3F800000LL + 692483016));
    EXPECT_EQ(RangeF(-0.0f, 1).GetHashCode(), RangeF(0.0f, 1).GetHashCode());
    EXPECT_EQ(RangeF(-0.0f, 1), RangeF(0.0f, 1));
    // Swapping the bounds changes the hash because just the first one is multiplied.
    EXPECT_NE(RangeF(1, 2).GetHashCode(), RangeF(2, 1).GetHashCode());
}

// Enabled needs both the flag and a value. Null raw and shared pointers count as no value, while
// 0, an empty vector and a zero range are values like others. A default-constructed Optional is
// disabled.
TEST_F(ValueTypes, OptionalIsNeverEnabledWithoutAValue) {
    int target = 3;
    EXPECT_FALSE((Optional<int*>(nullptr, true).Enabled()));
    EXPECT_TRUE((Optional<int*>(&target, true).Enabled()));
    EXPECT_FALSE((Optional<int*>(&target, false).Enabled()));
    EXPECT_TRUE((Optional<float>(0, true).Enabled()));
    EXPECT_FALSE((Optional<std::shared_ptr<int>>(nullptr, true).Enabled()));
    EXPECT_TRUE((Optional<std::vector<int>>({}, true).Enabled()));
    EXPECT_TRUE((Optional<RangeF>(RangeF(0, 0), true).Enabled()));
    // The handle object still exists after Destroy but no longer stands for something live, so it
    // counts as no value, like a null pointer.
    Handle destroyed = Handle::Live(1);
    destroyed.Destroy();
    EXPECT_FALSE((Optional<Handle>(destroyed, true).Enabled()));

    // The value is kept whether enabled or not.
    const Optional<float> delay(0.5f, false);
    EXPECT_FALSE(delay.Enabled());
    EXPECT_EQ(delay.Value(), 0.5f);
    EXPECT_FALSE(Optional<int>().Enabled());
}

TEST_F(ValueTypes, Orientation) {
    using engine::Quaternion;
    using engine::Vector3;
    const Orientation fresh;
    EXPECT_EQ(fresh.Offset(), Vector3::Zero());
    EXPECT_EQ(fresh.Angles(), Vector3::Zero());
    EXPECT_EQ(fresh.Scale(), Vector3::One());

    // Angles passed as a vector are stored as given, so 400 is not wrapped to 40. Size reads the x
    // component of the scale, here 2 out of {2, 3, 4}.
    const Orientation given(Vector3{1, 2, 3}, Vector3{-30, 400, 10}, Vector3{2, 3, 4});
    EXPECT_EQ(given.Angles().y, 400.0f);
    EXPECT_EQ(given.Size(), 2.0f);

    // Angles taken from a quaternion are brought into the range from 0 up to but not including
    // 360, so -30 becomes 330, -45 becomes 315 and -10 becomes 350.
    const Quaternion q = Quaternion::Euler(-30, -45, -10);
    const Orientation fromQuaternion(Vector3{1, 0, 0}, q, Vector3::One());
    const Vector3 angles = fromQuaternion.Angles();
    for (float a : {angles.x, angles.y, angles.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    EXPECT_NEAR(angles.x, 330.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 315.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 350.0f, 1e-3f);
    // Equal up to sign.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(fromQuaternion.Rotation(), q)), 1.0f, 1e-5f);
    EXPECT_EQ(fromQuaternion.Offset(), (Vector3{1, 0, 0}));
}

TEST_F(ValueTypes, OrientationOfATransformTakesWorldPlacementAndLocalScale) {
    using engine::Quaternion;
    using engine::Vector3;
    engine::Application::Shutdown();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    engine::GameObject* child = engine::GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    child->transform()->SetLocalScale({3, 1, 1});

    const Orientation orientation(*child->transform());
    // The parent's scale doubles the local offset to 2 and its turn points it along x, so the
    // world position is 10 + 2 = 12. Position and angles are world values, but the scale stays
    // local: Size is 3 and not 3 * 2 = 6.
    EXPECT_NEAR(orientation.Offset().x, 12.0f, 1e-4f);
    EXPECT_NEAR(orientation.Offset().z, 0.0f, 1e-4f);
    EXPECT_NEAR(orientation.Angles().y, 90.0f, 1e-3f);
    EXPECT_EQ(orientation.Size(), 3.0f);
    engine::Application::Shutdown();
}

}  // namespace
