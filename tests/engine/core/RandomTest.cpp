/*
 * Checks the random generator against a separate implementation of the same algorithm and against
 * pinned numbers. The generator is global state, so the fixture cancels scripted draws and reseeds
 * before each test. Scripted draws feed chosen raw 32-bit values into the public functions, which
 * makes rounding and range ends testable exactly. Saved states and the draw count then show that a
 * call consumes the same number of draws whatever its arguments, which replaying a sequence
 * depends on.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace Random = engine::Random;
using engine::RandomState;

namespace {

// The generator as documented, written out independently.
struct Reference {
    std::uint32_t s[4];
    explicit Reference(int seed) {
        s[0] = static_cast<std::uint32_t>(seed);
        // Unsigned arithmetic wraps modulo 2^32. Seed 1 gives 1 * 1812433253 + 1 = 1812433254 as
        // the second word, the value pinned below.
        for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * 1812433253u + 1u;
    }
    std::uint32_t Next() {
        // The oldest word is mixed into the newest and the others move down one place. From seed
        // 1, t is 1 ^ 2048 = 2049 and the first word drawn is 3690984874.
        std::uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
    RandomState State() const { return {s[0], s[1], s[2], s[3]}; }
};

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ScriptDraws({});
        Random::InitState(1234);
    }
    // Unused scripted draws would otherwise be consumed by whichever test runs next in the same
    // process.
    void TearDown() override { Random::ScriptDraws({}); }
};

TEST_F(RandomTest, SeedingAndDrawsFollowTheDocumentedXorshift) {
    for (int seed : {0, 1, -1, 42, INT_MIN, INT_MAX}) {
        Random::InitState(seed);
        Reference ref(seed);
        EXPECT_EQ(Random::State(), ref.State()) << "seed " << seed;
        for (int i = 0; i < 5; ++i) {
            // The shift leaves 23 bits, and dividing by 2^23 - 1 makes both 0 and 1 reachable. A
            // float holds 23-bit integers exactly, so the comparison can be exact.
            EXPECT_EQ(Random::Value(), static_cast<float>(ref.Next() >> 9) / 8388607.0f) << "seed " << seed;
        }
    }
    // Pinned so that a change of the sequence cannot pass unnoticed.
    Random::InitState(1);
    EXPECT_EQ(Random::State(), (RandomState{1u, 1812433254u, 1900727103u, 3690981084u}));
    Random::Value();
    Random::Value();
    // After two draws the last two seed words have moved to the front and the two drawn words
    // follow them.
    EXPECT_EQ(Random::State(), (RandomState{1900727103u, 3690981084u, 3690984874u, 2346916618u}));
}

TEST_F(RandomTest, EveryCallConsumesItsDocumentedNumberOfDraws) {
    struct Case {
        std::string name;
        std::function<void()> call;
        int draws;
    };
    const Case cases[] = {
        {"Value", [] { Random::Value(); }, 1},
        {"Range float", [] { Random::Range(-3.0f, 8.0f); }, 1},
        {"Range float equal", [] { Random::Range(2.0f, 2.0f); }, 1},
        {"Range int", [] { Random::Range(0, 10); }, 1},
        {"Range int equal", [] { Random::Range(4, 4); }, 1},
        {"Range int reversed", [] { Random::Range(5, 2); }, 1},
        {"InsideUnitSphere", [] { Random::InsideUnitSphere(); }, 3},
        {"OnUnitSphere", [] { Random::OnUnitSphere(); }, 2},
        {"InsideUnitCircle", [] { Random::InsideUnitCircle(); }, 2},
        {"Rotation", [] { Random::Rotation(); }, 3},
        {"RotationUniform", [] { Random::RotationUniform(); }, 3},
        {"InitState", [] { Random::InitState(9); }, 0},
        {"State", [] { Random::State(); }, 0},
    };
    for (const Case& c : cases) {
        // Each call runs twice from the same seed: the first run gives the resulting state, the
        // second the change in the draw count.
        Random::InitState(77);
        c.call();
        const RandomState after = Random::State();
        Random::InitState(77);
        const std::uint64_t before = Random::DrawCount();
        c.call();
        EXPECT_EQ(Random::DrawCount() - before, static_cast<std::uint64_t>(c.draws)) << c.name;
        // InitState replaces the state instead of advancing it, so the comparison with the
        // advanced reference does not apply.
        if (c.name == "InitState") continue;
        Reference ref(77);
        for (int i = 0; i < c.draws; ++i) ref.Next();
        EXPECT_EQ(after, ref.State()) << c.name;
    }
}

TEST_F(RandomTest, SavedStateReplaysTheSameSequence) {
    Random::Value();
    const RandomState saved = Random::State();
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    const engine::Vector3 c = Random::InsideUnitSphere();
    // Moves the generator to an unrelated place, so the replay can only come from the saved state.
    Random::InitState(5);
    Random::Value();
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
    EXPECT_EQ(Random::InsideUnitSphere(), c);
}

TEST_F(RandomTest, AllZeroStateIsReplacedBySeedZero) {
    // An xorshift generator at all zeros would yield zero forever. The state of seed 0 is {0, 1,
    // 1812433254, 1900727103} and does not have this problem.
    Random::SetState({0, 0, 0, 0});
    Reference ref(0);
    EXPECT_EQ(Random::State(), ref.State());
    EXPECT_NE(Random::Value(), Random::Value());
}

TEST_F(RandomTest, FloatsIncludeBothEnds) {
    // Six values for the six single-draw calls below; the fifth goes to the range with equal
    // bounds, which still consumes one. The loop after them runs on the generator again.
    Random::ScriptDraws({0u, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0x12345678u, 0xFFFFFFFFu});
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::Value(), 1.0f);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.1f);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f);
    EXPECT_EQ(Random::Range(0.3f, 0.3f), 0.3f);
    EXPECT_EQ(Random::Range(5.0f, -2.0f), -2.0f);  // reversed: t = 1 gives the second bound
    for (int i = 0; i < 2000; ++i) {
        // Interpolating between bounds that have no exact float form could round past an end,
        // hence the strict checks.
        const float v = Random::Range(-0.7f, 0.2f);
        ASSERT_GE(v, -0.7f);
        ASSERT_LE(v, 0.2f);
    }
}

TEST_F(RandomTest, IntRangesFromScriptedDraws) {
    struct Case {
        int min, max;
        std::uint32_t draw;
        int expected;
    };
    // The results follow min + draw % (max - min), or min - draw % (min - max) when reversed. For
    // -2 to 2, 0xFFFFFFFF % 4 = 3 gives 1; for 5 to 2, a draw of 1 gives 4.
    const Case cases[] = {
        {0, 3, 0u, 0},           {0, 3, 2u, 2},           {0, 3, 3u, 0},  // max excluded
        {-2, 2, 0xFFFFFFFFu, 1}, {7, 7, 123u, 7},                          // min == max
        {5, 2, 0u, 5},           {5, 2, 1u, 4},           {5, 2, 2u, 3},  {5, 2, 3u, 5},  // (2, 5]
        {INT_MIN, INT_MAX, 0xFFFFFFFEu, INT_MAX - 1},  // the full range without overflow
        {INT_MAX, INT_MIN, 0xFFFFFFFEu, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        Random::ScriptDraws({c.draw});
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.min << ".." << c.max << " draw " << c.draw;
    }
}

TEST_F(RandomTest, ScriptedDrawsLeaveTheGeneratorWhereItWas) {
    const RandomState start = Random::State();
    const float first = Random::Value();
    const float second = Random::Value();
    Random::SetState(start);

    const std::uint64_t before = Random::DrawCount();
    Random::ScriptDraws({0u, 0xFFFFFFFFu});
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::State(), start);
    EXPECT_EQ(Random::Value(), 1.0f);
    EXPECT_EQ(Random::Value(), first);  // the generator resumes
    // Two scripted draws and one generated draw: scripted ones count although they leave the state
    // alone.
    EXPECT_EQ(Random::DrawCount() - before, 3u);

    Random::ScriptDraws({5u, 6u});
    Random::ScriptDraws({});  // cancels
    EXPECT_EQ(Random::Value(), second);
}

TEST_F(RandomTest, PointsAndRotationsStayInTheirSets) {
    for (int i = 0; i < 3000; ++i) {
        // The small tolerances allow for float rounding in the point and in its length.
        ASSERT_LE(Random::InsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
        const engine::Quaternion q = Random::Rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Extreme raw draws give finite results.
    for (std::uint32_t d : {0u, 0xFFFFFFFFu}) {
        // Ten values cover the four calls below exactly: 3 + 2 + 2 + 3 draws.
        Random::ScriptDraws(std::vector<std::uint32_t>(10, d));
        const engine::Vector3 in = Random::InsideUnitSphere();
        const engine::Vector3 on = Random::OnUnitSphere();
        const engine::Vector2 circle = Random::InsideUnitCircle();
        const engine::Quaternion q = Random::RotationUniform();
        // A NaN or an infinity in any component carries through the sum, so one check covers them
        // all.
        EXPECT_TRUE(std::isfinite(in.x + in.y + in.z + on.x + on.y + on.z + circle.x + circle.y));
        EXPECT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST_F(RandomTest, PointsCoverTheirSets) {
    // Mean near the centre and every octant reached: no axis is left out or biased.
    engine::Vector3 sum;
    int octants[8] = {};
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const engine::Vector3 p = Random::OnUnitSphere();
        sum += p;
        // The three signs form a number from 0 to 7: positive x and z with negative y gives 1 + 4
        // = 5.
        ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
    }
    // For unbiased directions the mean has a length of about 1 / sqrt(4000), or 0.016, so 0.05
    // leaves room for chance. The fixed seed makes the outcome repeatable.
    EXPECT_LT((sum / n).Magnitude(), 0.05f);
    // An even spread puts 500 points in each octant; fewer than 376 fails.
    for (int count : octants) EXPECT_GT(count, n / 8 * 3 / 4);
}

}  // namespace
