/*
 * Turns an object under a tilted parent in steps of 1/8 s and checks its angle, its events and its
 * random draws. The object stays inactive while a test sets up the module, because enabling it
 * starts the playback and makes the first draws. Angles are compared as the degrees between two
 * whole rotations, which also catches a drift onto another axis. The callbacks fill an arrival
 * count and a frame-stamped log that show when turns begin and end.
 */
#include "foundation/AnimatedRotation.h"

#include "FoundationTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Application;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using foundation_test::DrawsOf;
using Mode = AnimatedRotationPlaybackModule::AnimationRotationMode;
using Duration = AnimatedRotationPlaybackModule::AnimationDurationMode;

namespace {

// Degrees between the rotation and the Euler rotation `euler`.
float Off(Quaternion q, Vector3 euler) { return Quaternion::Angle(q, Quaternion::Euler(euler)); }

class AnimatedRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Shutdown();
        engine::Random::InitState(3);
    }
    void TearDown() override {
        engine::Random::ScriptDraws({});
        Application::Shutdown();
    }

    // A rotator with default settings on an inactive object, under a parent turned 30 degrees
    // about x; Activate() enables it (start mode OnEnable plays).
    AnimatedRotation* MakeRotator() {
        parent = GameObject::Create("Parent");
        // The tilt makes local and world rotation differ, so a rotator working in the wrong space
        // would show.
        parent->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
        object = GameObject::Create("Rotator", parent->transform());
        object->SetActive(false);
        rotator = object->AddComponent<AnimatedRotation>();
        auto& events = rotator->CallbackModule();
        events.onPlaybackStarted.AddListener([this] { Note("started"); });
        events.onFirstRotationStarted.AddListener([this] { Note("first"); });
        events.onRotationStarted.AddListener([this] { Note("turn"); });
        events.onTargetReached.AddListener([this] {
            ++reached;
            Note("reached");
        });
        events.onPlaybackEnded.AddListener([this] { Note("ended"); });
        return rotator;
    }
    // Returns the draws made while enabling: four for the two delays, and three more when a random
    // constant speed is drawn.
    std::uint64_t Activate() {
        begin = engine::Time::FrameCount();
        return DrawsOf([&] { object->SetActive(true); });
    }
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(engine::Time::FrameCount() - begin)); }
    static void Run(int frames) { Application::RunHeadless(frames, 0.125f); }
    Quaternion Local() const { return object->transform()->LocalRotation(); }

    GameObject* parent = nullptr;
    GameObject* object = nullptr;
    AnimatedRotation* rotator = nullptr;
    int reached = 0;
    std::vector<std::string> log;
    int begin = 0;
};

TEST_F(AnimatedRotationTest, DefaultsSwingLocallyBetweenZeroAndNinetyEasedForever) {
    MakeRotator();
    EXPECT_EQ(Activate(), 4u);
    EXPECT_TRUE(rotator->IsPlaying());
    const struct {
        int frames;
        // A turn lasts 8 frames. The easing is symmetric, so half the time still gives half the
        // angle: 45 degrees at frames 4 and 12.
        float y;
    } checkpoints[] = {{4, 45}, {8, 90}, {12, 45}, {16, 0}, {24, 90}, {32, 0}};
    int frame = 0;
    for (const auto& c : checkpoints) {
        Run(c.frames - frame);
        frame = c.frames;
        EXPECT_LT(Off(Local(), {0, c.y, 0}), 0.05f) << "frame " << c.frames;
    }
    EXPECT_EQ(reached, 4);
    EXPECT_TRUE(rotator->IsPlaying());
}

// An arrival evaluates another delay with two draws, also when it ends the playback. Constant
// turning has no target, so it stays at the four draws of the start.
TEST_F(AnimatedRotationTest, RotationModesEndWhereTheyShouldAndDrawTwicePerTarget) {
    const struct {
        Mode mode;
        int reached;  // in 5 s of one-second turns
        bool playing;
        // ToLooped has just jumped back to 0 at its fifth arrival, ToAndBackLooped arrives at 90,
        // 0, 90, 0, 90, and constant turning covers 5 * 10 degrees.
        float y;      // at the end
    } cases[] = {
        {Mode::ToSingle, 1, false, 90},
        {Mode::ToLooped, 5, true, 0},  // jumps back to the start at every arrival
        {Mode::ToAndBackSingle, 2, false, 0},
        {Mode::ToAndBackLooped, 5, true, 90},
        {Mode::Constant, 0, true, 50},  // 10 degrees a second
    };
    for (const auto& c : cases) {
        Application::Shutdown();
        reached = 0;
        MakeRotator();
        rotator->playbackModule.rotationMode = c.mode;
        rotator->playbackModule.smoothMode = AnimatedRotationPlaybackModule::AnimationSmoothMode::Disabled;
        const auto draws = DrawsOf([&] {
            Activate();
            Run(40);
        });
        const std::string where = "mode " + std::to_string(int(c.mode));
        EXPECT_EQ(reached, c.reached) << where;
        EXPECT_EQ(rotator->IsPlaying(), c.playing) << where;
        EXPECT_LT(Off(Local(), {0, c.y, 0}), 0.05f) << where;
        EXPECT_EQ(draws, 4u + 2u * unsigned(c.reached)) << where;
    }
}

TEST_F(AnimatedRotationTest, RandomConstantSpeedDrawsXThenYThenZ) {
    MakeRotator();
    auto& module = rotator->playbackModule;
    module.rotationMode = Mode::Constant;
    module.useMaxConstantRotationAngleForRange = true;
    module.constantRotationAngle = {0, 10, 20};
    module.maxConstantRotationAngle = {4, 15, 30};
    // The first four values go to the two delays and the last three to x, y and z: 0 picks the
    // minimum and kValueOne the maximum, hence 0, 15 and 20.
    engine::Random::ScriptDraws({0, 0, 0, 0, 0, foundation_test::kValueOne, 0});
    EXPECT_EQ(Activate(), 7u);
    EXPECT_EQ(module.FinalConstantRotationAngle(), (Vector3{0, 15, 20}));
    Quaternion expected = Quaternion::Identity();
    // Turns about different axes do not commute, so the expected rotation is built from the same
    // eight steps and not from one Euler rotation of (0, 15, 20).
    for (int i = 0; i < 8; ++i) expected = expected * Quaternion::Euler(Vector3{0, 15, 20} * 0.125f);
    Run(8);
    EXPECT_LT(Quaternion::Angle(Local(), expected), 0.05f) << "turned by the drawn speed each frame";
}

TEST_F(AnimatedRotationTest, SpeedModeTurnsAtDegreesPerSecondAndStandsStillWithoutSpeed) {
    MakeRotator();
    rotator->playbackModule.durationMode = Duration::Speed;
    // In speed mode the duration field holds degrees a second: 90 gives 45 degrees in 4 frames and
    // the target in 8.
    rotator->playbackModule.duration = 90;
    Activate();
    Run(4);
    EXPECT_LT(Off(Local(), {0, 45, 0}), 0.05f);
    Run(4);
    EXPECT_EQ(reached, 1);
    Run(8);
    EXPECT_EQ(reached, 2);
    EXPECT_LT(Off(Local(), {0, 0, 0}), 0.05f);

    Application::Shutdown();
    reached = 0;
    MakeRotator();
    rotator->playbackModule.durationMode = Duration::Speed;
    // At speed 0 the target must stay out of reach, and a division by the speed must not spoil the
    // rotation.
    rotator->playbackModule.duration = 0;
    Activate();
    Run(40);
    EXPECT_EQ(reached, 0);
    EXPECT_LT(Off(Local(), {0, 0, 0}), 0.05f);
}

TEST_F(AnimatedRotationTest, WorldSpaceReadsAndWritesWorldRotations) {
    MakeRotator();
    rotator->playbackModule.space = engine::Space::World;
    rotator->playbackModule.rotationMode = Mode::ToSingle;
    Activate();
    // Enabling has already written the start rotation in world space, cancelling the parent's 30
    // degrees before a frame has run.
    EXPECT_LT(Off(object->transform()->Rotation(), {0, 0, 0}), 0.05f);
    Run(8);
    EXPECT_LT(Off(object->transform()->Rotation(), {0, 90, 0}), 0.05f);
    EXPECT_FALSE(rotator->IsPlaying());
}

// Delays run inside a turn's one second. The first turn is held for 2 frames and arrives in frame
// 8, not 10; the second starts there, is held for 4 and arrives in frame 16.
TEST_F(AnimatedRotationTest, DelaysHoldEachTurnAndTheToggleFlipsPlayback) {
    MakeRotator();
    auto& module = rotator->playbackModule;
    module.rotationMode = Mode::ToAndBackSingle;
    module.delayBeforeStart = MinMaxValue(0.25f);
    module.delayBeforeRotation = MinMaxValue(0.5f);
    Activate();
    Run(1);
    EXPECT_LT(Off(Local(), {0, 0, 0}), 0.05f) << "held during the delay";
    Run(31);
    const std::vector<std::string> expected = {"started@0", "first@2", "turn@2", "reached@8",
                                               "turn@12", "reached@16", "ended@16"};
    EXPECT_EQ(log, expected);

    log.clear();
    // The toggle is read during a frame, so a change takes effect in the next one: 32 frames have
    // run, hence 33 and 34.
    rotator->playbackToggle = true;
    Run(1);
    EXPECT_TRUE(rotator->IsPlaying());
    rotator->playbackToggle = false;
    Run(1);
    EXPECT_FALSE(rotator->IsPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"started@33", "ended@34"}));
}

}  // namespace
