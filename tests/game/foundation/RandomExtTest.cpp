/*
 * Checks the random helpers both for their results and for how many draws they take from the
 * shared engine generator, since an extra draw would shift every later random result. Scripted
 * draws of 0 and 1 force the extremes of each range, and DrawCount is compared before and after.
 * The index picker is the exception: it works from a seed passed in and must leave the shared
 * generator untouched.
 */
#include "foundation/RandomExt.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

namespace Random = engine::Random;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr std::uint32_t kZero = 0u;           // Value() 0
constexpr std::uint32_t kOne = 0xFFFFFFFFu;   // Value() 1

class RandomExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty script removes draws left over from another test, and the fixed seed makes the
        // unscripted draws repeatable.
        Random::ScriptDraws({});
        Random::InitState(77);
        engine::TimeDriver::Reset();
    }
    void TearDown() override {
        Random::ScriptDraws({});
        engine::TimeDriver::Reset();
    }
};

TEST_F(RandomExtTest, StateHelpersSaveSeedAndRestoreWithoutDrawing) {
    const engine::RandomState before = Random::State();
    const std::uint64_t draws = Random::DrawCount();

    // Returns the state from before the seeding, which is what RestoreState takes later.
    EXPECT_EQ(RandomExt::InitState(5), before);
    Random::InitState(5);
    const engine::RandomState seeded5 = Random::State();
    RandomExt::RestoreState(before);
    EXPECT_EQ(Random::State(), before);
    RandomExt::InitState(5);
    EXPECT_EQ(Random::State(), seeded5);

    for (int frame = 0; frame < 5; ++frame) engine::TimeDriver::BeginFrame(0.25f);  // 1.25 s: seed 125
    const engine::RandomState beforeTime = Random::State();
    // The seed is the elapsed time in hundredths of a second, and the previous state is returned
    // here too.
    EXPECT_EQ(RandomExt::InitStateToTime(), beforeTime);
    const engine::RandomState fromTime = Random::State();
    Random::InitState(125);
    EXPECT_EQ(fromTime, Random::State());

    // Saving, seeding and restoring must not count as draws.
    EXPECT_EQ(Random::DrawCount(), draws);
}

TEST_F(RandomExtTest, CoinFlipsTakeOneDrawEach) {
    struct Case {
        std::uint32_t draw;
        float chance;
        bool expected;
    };
    // The draw must be strictly below the chance. A chance of 0 thus fails even on a draw of 0,
    // and since a draw can be exactly 1, a chance of 1 can still fail while 1.01 cannot.
    for (const Case c : {Case{kZero, 0.5f, true}, Case{kZero, 0.0f, false}, Case{kOne, 1.0f, false},
                         Case{kOne, 1.01f, true}}) {
        Random::ScriptDraws({c.draw});
        const std::uint64_t draws = Random::DrawCount();
        EXPECT_EQ(RandomExt::Bool(c.chance), c.expected) << c.draw << " " << c.chance;
        EXPECT_EQ(Random::DrawCount(), draws + 1);
    }
    // The high draw gives -1 and the low one gives 1.
    Random::ScriptDraws({kOne, kZero});
    const std::uint64_t draws = Random::DrawCount();
    EXPECT_EQ(RandomExt::MinusOrPlusOne(), -1);
    EXPECT_EQ(RandomExt::MinusOrPlusOne(), 1);
    EXPECT_EQ(Random::DrawCount(), draws + 2);
}

TEST_F(RandomExtTest, InsideBoxDrawsXThenYThenZWithinHalfTheSize) {
    Random::ScriptDraws({kZero, kOne, kZero});
    std::uint64_t draws = Random::DrawCount();
    // Each axis is the draw less a half, times the size: x is -0.5 * 2 = -1, y is 0.5 * 4 = 2 and
    // z is -0.5 * 6 = -3.
    EXPECT_TRUE(mathtest::Near(RandomExt::RandomInsideBox(Vector3{2, 4, 6}), Vector3{-1, 2, -3}));
    EXPECT_EQ(Random::DrawCount(), draws + 3);

    Random::ScriptDraws({kOne, kOne, kOne});
    draws = Random::DrawCount();
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // The point is picked in the unrotated box, here its corner {1, 2, 3}, and then turned about
    // the centre.
    EXPECT_TRUE(mathtest::Near(RandomExt::RandomInsideBox(Vector3{2, 4, 6}, turn), turn * Vector3{1, 2, 3}));
    EXPECT_EQ(Random::DrawCount(), draws + 3);

    for (int i = 0; i < 200; ++i) {
        const Vector3 p = RandomExt::RandomInsideBox(Vector3{2, 4, 6});
        ASSERT_LE(std::fabs(p.x), 1.0f);
        ASSERT_LE(std::fabs(p.y), 2.0f);
        ASSERT_LE(std::fabs(p.z), 3.0f);
    }
}

TEST_F(RandomExtTest, InsideTransformTakesTheUnitBoxToWorldSpace) {
    engine::Application::Shutdown();
    engine::Transform* t = engine::GameObject::Create("Box")->transform();
    t->SetPosition(Vector3{10, 0, 0});
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->SetLocalScale(Vector3{2, 4, 6});
    Random::ScriptDraws({kOne, kZero, kOne});
    const std::uint64_t draws = Random::DrawCount();
    // Draws of 1, 0 and 1 pick a corner of a box of side 1 around the origin. Scale, rotation and
    // position are then applied by the transform alone.
    EXPECT_TRUE(mathtest::Near(RandomExt::RandomInsideTransform(*t), t->TransformPoint(Vector3{0.5f, -0.5f, 0.5f})));
    EXPECT_EQ(Random::DrawCount(), draws + 3);
    engine::Application::Shutdown();
}

TEST_F(RandomExtTest, RandomIndexesAreDistinctFromTheirOwnGenerator) {
    const std::uint64_t draws = Random::DrawCount();
    const engine::RandomState state = Random::State();

    // Five distinct values cannot come from the three in 0 to 2, so there is no result. The
    // arguments are count, exclusive upper bound, lower bound and seed.
    EXPECT_FALSE(RandomExt::GetRandomIndexes(5, 3, 0, 1).has_value());

    const auto permutation = RandomExt::GetRandomIndexes(3, 3, 0, 1);
    ASSERT_TRUE(permutation.has_value());
    // The order depends on the seed, so the values are sorted before comparing.
    std::vector<int> sorted = *permutation;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));

    // Reversed bounds draw between them.
    const auto reversed = RandomExt::GetRandomIndexes(3, 0, 3, 1);
    ASSERT_TRUE(reversed.has_value());
    sorted = *reversed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));

    // A count of zero or less succeeds with an empty list, unlike a count that is too large.
    EXPECT_EQ(RandomExt::GetRandomIndexes(0, 3, 0, 1), std::vector<int>{});
    EXPECT_EQ(RandomExt::GetRandomIndexes(-2, 3, 0, 1), std::vector<int>{});

    const auto some = RandomExt::GetRandomIndexes(20, 100, 50, 9);
    ASSERT_TRUE(some.has_value());
    ASSERT_EQ(some->size(), 20u);
    // A set drops duplicates, so a size of 20 proves the values distinct.
    EXPECT_EQ(std::set<int>(some->begin(), some->end()).size(), 20u);
    for (int v : *some) EXPECT_TRUE(v >= 50 && v < 100) << v;
    EXPECT_EQ(RandomExt::GetRandomIndexes(20, 100, 50, 9), some);  // the same seed, the same list

    // The width of this range is 4294967295, which overflows an int if computed as one.
    const auto wide = RandomExt::GetRandomIndexes(4, INT_MAX, INT_MIN, 3);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(std::set<int>(wide->begin(), wide->end()).size(), 4u);

    // Neither the count nor the state of the shared generator has moved.
    EXPECT_EQ(Random::DrawCount(), draws);
    EXPECT_EQ(Random::State(), state);
}

}  // namespace
