/*
 * Drives a mover along way points on the x axis in fixed frame steps and checks where it is, which
 * events it raised and how many random values it drew. The mover's callbacks write to a shared
 * log, stamped with the frames since Begin, and note the rounded x at an arrival. Tests that build
 * several movers shut the application down and empty the shared lists in between, because those
 * lists outlive the engine's objects.
 */
#include "foundation/AnimatedMovement.h"
#include "foundation/FoundationTypes.h"

#include "FoundationTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Application;
using engine::GameObject;
using engine::Vector3;
using foundation_test::DrawsOf;
using Loop = AnimatedMovementPlaybackModule::AnimationLoopMode;
using Duration = AnimatedMovementPlaybackModule::AnimationDurationMode;
using Smooth = AnimatedMovementPlaybackModule::AnimationSmoothMode;

namespace {

class AnimatedMovementTest : public ::testing::Test {
protected:
    // Starts from an empty engine and a fixed random seed, so that results do not depend on the
    // test that ran before.
    void SetUp() override {
        Application::Shutdown();
        engine::Random::InitState(7);
    }
    void TearDown() override {
        engine::Random::ScriptDraws({});
        Application::Shutdown();
    }

    // A mover with `count` way points at x = 0, 1, 2, ..., one second per segment, no easing.
    AnimatedMovement* MakeMover(int count, bool special = false, Loop loop = Loop::Disabled) {
        // The component is enabled here while its list is still empty, so the default start on
        // enable begins nothing and the tests decide when to play.
        mover = GameObject::Create("Mover")->AddComponent<AnimatedMovement>();
        for (int i = 0; i < count; ++i) {
            GameObject* point = GameObject::Create("Point" + std::to_string(i));
            point->transform()->SetPosition(Vector3{float(i), 0, 0});
            points.push_back(point);
            mover->waypoints.emplace_back(point->transform());
        }
        mover->firstPointIsSpecial = special;
        auto& module = mover->playbackModule;
        module.loopMode = loop;
        module.durationMode = Duration::TimeForSegment;
        module.duration = 1;
        module.smoothMode = Smooth::Disabled;
        auto& events = mover->CallbackModule();
        events.onPlaybackStarted.AddListener([this] { Note("started"); });
        events.onFirstMovementStarted.AddListener([this] { Note("first"); });
        events.onMovementStarted.AddListener([this] { Note("move"); });
        events.onWaypointReached.AddListener([this] {
            // A way point's x equals its index, so rounding gives the index even when the speed
            // mode arrives up to 0.1 short of it.
            reached.push_back(static_cast<int>(std::lround(X())));
            Note("reached");
        });
        events.onPlaybackEnded.AddListener([this] { Note("ended"); });
        return mover;
    }

    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(engine::Time::FrameCount() - begin)); }
    void Begin() { begin = engine::Time::FrameCount(); }
    static void Run(int frames, float dt) { Application::RunHeadless(frames, dt); }
    float X() const { return mover->AnimateTransform()->Position().x; }

    AnimatedMovement* mover = nullptr;
    std::vector<GameObject*> points;
    std::vector<int> reached;  // the way point (its x) at each reached event
    std::vector<std::string> log;
    int begin = 0;
};

// Play evaluates two delays and an arrival one more, at two draws a delay, although no delay is
// set here. Four points without a loop arrive three times: 4 + 2 * 3 = 10 draws, so the arrival
// that ends the playback draws too.
TEST_F(AnimatedMovementTest, LoopModesVisitTheWayPointsInOrderAndDrawTwicePerDelay) {
    using V = std::vector<int>;
    const struct {
        int count;
        bool special;
        Loop loop;
        // ClosePath travels from 3 to 0 and reports 0; Teleport jumps there and reports nothing,
        // so 1 follows 3. A special first point is visited once at the start and then left out of
        // the loop: Teleport gives 1, 2, 3 and then 2, 3 again.
        V reached;  // over 12 segments
        bool playing;
    } cases[] = {
        {4, false, Loop::Disabled, {1, 2, 3}, false},
        {4, false, Loop::ClosePath, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}, true},
        {4, false, Loop::BackAndForth, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}, true},
        {4, false, Loop::Teleport, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, true},
        {4, true, Loop::Disabled, {1, 2, 3}, false},
        {4, true, Loop::ClosePath, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, true},
        {4, true, Loop::BackAndForth, {1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 3, 2}, true},
        {4, true, Loop::Teleport, {1, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2}, true},
        {2, false, Loop::BackAndForth, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, true},
        {2, false, Loop::Teleport, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        // Fewer than two regular way points: every loop stops at the last point.
        {1, false, Loop::Disabled, {}, false},
        {1, false, Loop::ClosePath, {}, false},
        {1, false, Loop::BackAndForth, {}, false},
        {1, false, Loop::Teleport, {}, false},
        {1, true, Loop::ClosePath, {}, false},
        {1, true, Loop::BackAndForth, {}, false},
        {1, true, Loop::Teleport, {}, false},
        {2, true, Loop::ClosePath, {1}, false},
        {2, true, Loop::BackAndForth, {1}, false},
        {2, true, Loop::Teleport, {1}, false},
    };
    for (const auto& c : cases) {
        Application::Shutdown();
        // MakeMover appends to points and arrivals append to reached, so leftovers of the previous
        // case would mix with this one's results.
        points.clear();
        reached.clear();
        MakeMover(c.count, c.special, c.loop);
        const std::string where = std::to_string(c.count) + " points, special " + std::to_string(c.special) +
                                  ", loop " + std::to_string(int(c.loop));
        const auto draws = DrawsOf([&] {
            mover->Play();
            Run(12 * 4, 0.25f);
        });
        EXPECT_EQ(reached, c.reached) << where;
        EXPECT_EQ(mover->IsPlaying(), c.playing) << where;
        EXPECT_EQ(mover->playbackToggle, c.playing) << where;
        EXPECT_EQ(draws, 4 + 2 * c.reached.size()) << where;
    }
}

TEST_F(AnimatedMovementTest, SegmentTimesFollowTheDurationMode) {
    const struct {
        Duration mode;
        float duration;
        Smooth smooth;
        // The full time is shared out by way points, not by the gaps between them: 2 s over 4
        // points is 0.5 s a segment, or 4 frames.
        int framesToFirstPoint;  // frames of 1/8 s
        // The first frame of a 0.5 s segment is at t = 0.25; eased, that is 3 * 0.0625 - 2 *
        // 0.015625 = 0.15625.
        float xAfterOneFrame;
    } cases[] = {
        {Duration::TimeForFull, 2, Smooth::Disabled, 4, 0.25f},   // 4 points: 0.5 s a segment
        {Duration::TimeForFull, 2, Smooth::Basic, 4, 0.15625f},   // eased: 3t^2 - 2t^3
        {Duration::TimeForSegment, 0.5f, Smooth::Disabled, 4, 0.25f},
        {Duration::TimeForSegment, 2, Smooth::Disabled, 16, 0.0625f},
        {Duration::Speed, 2, Smooth::Disabled, 4, 0.25f},         // 2 units a second, reached within 0.1
    };
    for (const auto& c : cases) {
        Application::Shutdown();
        points.clear();
        reached.clear();
        MakeMover(4);
        mover->playbackModule.durationMode = c.mode;
        mover->playbackModule.duration = c.duration;
        mover->playbackModule.smoothMode = c.smooth;
        const std::string where = "mode " + std::to_string(int(c.mode)) + " duration " + std::to_string(c.duration);
        mover->Play();
        Run(1, 0.125f);
        EXPECT_NEAR(X(), c.xAfterOneFrame, 1e-5f) << where;
        // One frame has already run, so this stops one frame short of the arrival, which the last
        // Run must bring: 1 + 14 + 1 = 16 frames.
        Run(c.framesToFirstPoint - 2, 0.125f);
        EXPECT_TRUE(reached.empty()) << where;
        Run(1, 0.125f);
        EXPECT_EQ(reached, std::vector<int>{1}) << where;
    }

    Application::Shutdown();
    points.clear();
    reached.clear();
    MakeMover(2);
    mover->playbackModule.durationMode = Duration::Speed;
    mover->playbackModule.duration = 2;
    mover->playbackModule.smoothMode = Smooth::Basic;
    mover->Play();
    // With easing the arrival frame is not fixed, so the loop steps for up to 2 s until the first
    // arrival and keeps the largest x to catch an overshoot.
    float furthest = 0;
    for (int i = 0; i < 40 && reached.empty(); ++i) {
        Run(1, 0.05f);
        furthest = std::max(furthest, X());
    }
    EXPECT_EQ(reached, std::vector<int>{1}) << "the smoothed speed mode arrives";
    EXPECT_LE(furthest, 1.0f + 1e-4f);
}

// A segment's clock runs during its delay; the delay just holds the position. The start delay of 6
// frames outlasts the 4-frame segment, so point 1 is reached in frame 6. The next segment begins
// there, is held for 2 frames, is then half done at x = 1.5 and arrives in frame 10.
TEST_F(AnimatedMovementTest, DelaysHoldEachSegmentAndEventsFireOncePerSegment) {
    MakeMover(4);
    auto& module = mover->playbackModule;
    module.duration = 0.5f;                           // 4 frames of 1/8 s
    module.delayBeforeStart = MinMaxValue(0.75f);     // 6 frames: longer than the segment
    module.delayBeforeNextWaypoint = MinMaxValue(0.25f);
    Begin();
    mover->Play();
    Run(5, 0.125f);
    EXPECT_EQ(X(), 0.0f) << "held during the delay";
    Run(1, 0.125f);
    EXPECT_EQ(X(), 1.0f) << "the delay ends past the segment's time: the target at once";
    Run(2, 0.125f);
    EXPECT_FLOAT_EQ(X(), 1.5f) << "the segment's time ran during its delay";
    Run(10, 0.125f);
    const std::vector<std::string> expected = {"started@0", "first@6",   "move@6",   "reached@6", "move@8",
                                               "reached@10", "move@12", "reached@14", "ended@14"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(X(), 3.0f);

    log.clear();
    Begin();
    mover->Play();
    Run(6, 0.125f);
    EXPECT_EQ(X(), 1.0f) << "a new playback starts from way point 0";
    EXPECT_EQ(log, (std::vector<std::string>{"started@0", "first@6", "move@6", "reached@6"}));
}

TEST_F(AnimatedMovementTest, StartDelayIsEvaluatedAfterTheFirstWaypointDelay) {
    MakeMover(2);
    // The segment is shorter than the 1 s start delay, so the arrival comes as the delay ends, in
    // frame 8. The delay of 5 to 6 s takes its two draws but does not hold the first segment.
    mover->playbackModule.duration = 0.25f;  // 2 frames
    mover->playbackModule.delayBeforeNextWaypoint = MinMaxValue(5, 6);
    mover->playbackModule.delayBeforeStart = MinMaxValue(0, 1);
    // Next-waypoint delay (time, blend), then start delay (time, blend = 1: the maximum).
    engine::Random::ScriptDraws({0, 0, 0, foundation_test::kValueOne});
    mover->Play();
    Run(7, 0.125f);
    EXPECT_TRUE(reached.empty()) << "1 s of start delay";
    Run(1, 0.125f);
    EXPECT_EQ(reached, std::vector<int>{1});
}

TEST_F(AnimatedMovementTest, EnablingRestartsSilentlyAndStopKeepsThePosition) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    MakeMover(3);
    mover->transform()->SetParent(holder->transform());
    EXPECT_FALSE(mover->IsPlaying()) << "without way points at its first enable";
    Begin();
    holder->SetActive(true);
    EXPECT_TRUE(mover->IsPlaying()) << "start mode OnEnable";
    Run(2, 0.25f);
    // Two frames in, x is 0.5; enabling again puts the mover back at point 0 and drops the old
    // playback without an ended event.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"started@0", "first@1", "move@1", "started@2"}))
        << "disabling ends nothing; enabling starts afresh";
    EXPECT_EQ(X(), 0.0f);

    Run(3, 0.25f);
    mover->Stop();
    mover->Stop();
    EXPECT_FALSE(mover->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 0.75f);
    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(X(), 0.75f);
    EXPECT_EQ(log.back(), "ended@5");

    mover->startMode = AnimatedMovement::AnimationStartMode::Manual;
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(mover->IsPlaying());
}

TEST_F(AnimatedMovementTest, LooksAlongTheDirectionFromTheWayPointAndKeepsItsRotationWithoutOne) {
    MakeMover(3);
    mover->lookAtWaypoints = true;
    // Fast enough to finish the turn within the single frame that runs.
    mover->lookSpeed = 1000;
    mover->Play();
    Run(1, 0.25f);
    const Vector3 forward = mover->transform()->Forward();
    EXPECT_NEAR(forward.x, -1, 1e-4f) << "turned away from the target way point";

    Application::Shutdown();
    points.clear();
    MakeMover(3);
    // Both points coincide, so the direction has length zero; a rotation built from it could hold
    // NaN, which the checks below rule out.
    points[1]->transform()->SetPosition(Vector3::Zero());  // way point 1 on way point 0
    mover->lookAtWaypoints = true;
    const engine::Quaternion turned = engine::Quaternion::Euler(10, 45, 0);
    mover->transform()->SetRotation(turned);
    mover->Play();
    Run(1, 0.25f);
    const engine::Quaternion now = mover->transform()->Rotation();
    EXPECT_FALSE(std::isnan(now.x) || std::isnan(now.w));
    EXPECT_TRUE(now == turned) << "no direction to look along";
}

TEST_F(AnimatedMovementTest, EmptyListNeverStartsAndAMissingWayPointStops) {
    MakeMover(0);
    // No draws means that Play gives up before it evaluates the delays, unlike a list of one
    // point, which draws four.
    const auto draws = DrawsOf([&] { mover->Play(); });
    EXPECT_FALSE(mover->IsPlaying());
    EXPECT_EQ(draws, 0u);
    EXPECT_TRUE(log.empty());

    Application::Shutdown();
    points.clear();
    log.clear();
    MakeMover(3);
    mover->Play();
    Run(2, 0.25f);
    // Destroys the point being approached, half-way there; the next frame has to notice the lost
    // target, warn and stop.
    engine::Object::DestroyImmediate(points[1]);
    engine::LogCapture capture;
    Run(1, 0.25f);
    EXPECT_FALSE(mover->IsPlaying());
    EXPECT_TRUE(capture.Contains("way point 1 is missing", engine::LogType::Warning));
}

TEST_F(AnimatedMovementTest, ACopyKeepsTheSettingsAndMovesItself) {
    RegisterFoundationTypes();
    MakeMover(3);
    mover->playbackModule.duration = 0.5f;
    mover->playbackModule.loopMode = Loop::BackAndForth;
    mover->startMode = AnimatedMovement::AnimationStartMode::Manual;
    AnimatedMovement* copy = engine::Instantiate(mover);
    ASSERT_NE(copy, nullptr);
    // The copied module must name the copy as its owner, or playing the copy could move the
    // original.
    EXPECT_EQ(copy->playbackModule.ModuleOwner(), copy);
    EXPECT_EQ(copy->Waypoints().size(), 3u);
    EXPECT_EQ(copy->playbackModule.LoopMode(), Loop::BackAndForth);
    copy->Play();
    Run(2, 0.25f);
    EXPECT_FALSE(mover->IsPlaying());
    EXPECT_FLOAT_EQ(copy->transform()->Position().x, 1.0f);
    EXPECT_EQ(X(), 0.0f);
}

}  // namespace
