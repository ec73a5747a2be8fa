/*
 * Checks the camera shaker alone, both through frames and through shake instances driven by hand.
 * Shake adds an instance to the shaker's list, and a routine updates the list each frame and
 * combines the results into one position and one rotation until no instance is left. Instances
 * draw random numbers, so tests that compare two runs save the random state and restore it before
 * the second.
 */
#include "presentation/camera/CameraShakeImpactData.h"
#include "presentation/camera/CameraShaker.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float DT = 1.0f / 64.0f;

class CameraShakerTest : public ::testing::Test {
protected:
    // The asset keeps its default shake values apart from the haptic, which is turned off so that
    // only the camera's motion is under test.
    void SetUp() override {
        engine::Application::Shutdown();
        shaker = engine::GameObject::Create("Shaker")->AddComponent<CameraShaker>();
        impact = engine::DataAsset::CreateInstance<CameraShakeImpactData>();
        impact->haptic = Quorvane::HapticTypes::None;
    }
    void TearDown() override { engine::Application::Shutdown(); }
    static void Frames(int count) { engine::Application::RunHeadless(count, DT); }

    CameraShaker* shaker = nullptr;
    CameraShakeImpactData* impact = nullptr;
};

}  // namespace

TEST_F(CameraShakerTest, AShakeRisesHoldsAndDecaysToRestWithinItsDuration) {
    Frames(1);
    shaker->Shake(impact, 1);
    ASSERT_TRUE(shaker->Shaking());
    // Refers to an element of the shaker's list, so it is read here, before frames run that will
    // remove the finished shake.
    const CameraShaker::ShakeInstance& shake = shaker->Shakes().front();
    EXPECT_FLOAT_EQ(shake.Duration(), 0.3f);
    EXPECT_FLOAT_EQ(shake.OutroTime(), 0.05f);
    // The amplitude as the instance sees it: full at the end of the rise, 0 at the end of the decay.
    CameraShaker::ShakeData data;
    EXPECT_FLOAT_EQ(data.introCurve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(data.outroCurve.Evaluate(1), 0);
    float largest = 0;
    for (int i = 0; i < 19; ++i) {  // 0.297 s
        Frames(1);
        largest = std::max(largest, shaker->ShakePosition().Magnitude());
        EXPECT_LE(std::fabs(shaker->ShakePosition().z), 0.0f) << "z does not translate by default";
    }
    EXPECT_GT(largest, 0.05f);
    // x and y reach at most 1 each and z stays 0, so the offset can be no longer than the square
    // root of 1 + 1.
    EXPECT_LE(largest, std::sqrt(2.0f));
    // Makes 22 frames, or 0.344 s: past the duration of 0.3 s, with a frame to spare in which the
    // routine finds the list empty.
    Frames(3);
    EXPECT_FALSE(shaker->Shaking()) << "the routine ends on the first frame that finds no shake";
    EXPECT_EQ(shaker->ShakePosition(), Vector3::Zero());
    EXPECT_EQ(shaker->ShakeRotation(), Quaternion::Identity());
}

TEST_F(CameraShakerTest, SimultaneousShakesAddTheirOffsetsAndMultiplyTheirRotations) {
    Frames(1);
    // Saved before the first Shake, so that restoring it later hands the instances made by hand
    // the same draws in the same order.
    const engine::RandomState seed = engine::Random::State();
    shaker->Shake(impact, 1);
    shaker->Shake(impact, 1);
    Frames(3);
    // The same two shakes, by hand: the same draws; the routine's first step ran at the first
    // Shake, then three frames updated both.
    engine::Random::SetState(seed);
    CameraShaker::ShakeInstance a(impact->shakeData, 1);
    // Stands for the step taken inside the first Shake, before the second shake existed. With the
    // loop below, a is updated four times and b three.
    std::pair<Vector3, Quaternion> pa = a.Update(), pb;
    CameraShaker::ShakeInstance b(impact->shakeData, 1);
    for (int i = 0; i < 3; ++i) {
        pb = b.Update();
        pa = a.Update();
    }
    const Vector3 sum = pa.first + pb.first;
    EXPECT_LT(Vector3::Distance(shaker->ShakePosition(), sum), 1e-5f);
    // Rotations do not commute, so the product must be taken in the shaker's own order, the later
    // shake on the left.
    EXPECT_LT(Quaternion::Angle(shaker->ShakeRotation(), pb.second * pa.second), 1e-3f) << "walked last to first";
}

TEST_F(CameraShakerTest, InfluenceScalesTheShakeAndSwitchedOffAxesStayStill) {
    impact->shakeData.sustainDuration = 1;
    const engine::RandomState seed = engine::Random::State();
    CameraShaker::ShakeInstance full(impact->shakeData, 1);
    // Gives both instances the same draws, so that influence is the only difference between them.
    engine::Random::SetState(seed);
    CameraShaker::ShakeInstance half(impact->shakeData, 0.5f);
    const auto [p1, r1] = full.GetShakeValues(1);
    const auto [p2, r2] = half.GetShakeValues(1);
    EXPECT_LT(Vector3::Distance(p2, p1 * 0.5f), 1e-6f);
    // Half the influence means half the offset and a rotation halfway between none and the full
    // one.
    EXPECT_LT(Quaternion::Angle(r2, Quaternion::Lerp(Quaternion::Identity(), r1, 0.5f)), 1e-3f);

    struct Case {
        float translation;
        bool x, y;
        bool translates;
    };
    // Translation needs both a magnitude and an axis: 0 with both axes on gives none, and neither
    // does 1 with both off. With x alone it translates, and y stays exactly 0.
    for (const Case c : {Case{0, true, true, false}, Case{1, false, false, false}, Case{1, true, false, true}}) {
        impact->shakeData.translationMasterMagnitude = c.translation;
        impact->shakeData.translateAxisX = c.x;
        impact->shakeData.translateAxisY = c.y;
        CameraShaker::ShakeInstance shake(impact->shakeData, 1);
        EXPECT_EQ(shake.ShouldTranslate(), c.translates);
        EXPECT_TRUE(shake.ShouldRotate()) << "it may still rotate";
        const auto [p, r] = shake.GetShakeValues(1);
        if (!c.translates) EXPECT_EQ(p, Vector3::Zero());
        else EXPECT_EQ(p.y, 0);
        EXPECT_GT(Quaternion::Angle(r, Quaternion::Identity()), 0);
    }
}

// A null asset is turned away before anything is added: no routine runs and the list stays empty.
TEST_F(CameraShakerTest, AShakeWithoutDataStartsNothing) {
    shaker->Shake(nullptr, 1);
    EXPECT_FALSE(shaker->Shaking());
    EXPECT_TRUE(shaker->Shakes().empty());
}
