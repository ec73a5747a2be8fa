/*
 * Drives CoroutineExt on a headless application in fixed 0.02 s frames and checks when each
 * routine step runs. Small routines write their steps and frame numbers to a shared log, so one
 * comparison shows both order and timing. The fixture creates a fresh owner for each test and
 * takes frame 0 after one warm-up frame. Tests then start routines, advance frames with Step, and
 * inspect the log, the Coroutine handle or the tracker. Starting a routine runs its first step
 * before the call returns, so first entries carry the frame of the start.
 */
#include "foundation/CoroutineExt.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Application;
using engine::Coroutine;
using engine::GameObject;
using engine::Routine;
using engine::Time::FrameCount;
using State = TrackableCoroutine::State;

namespace {

class Owner : public engine::Behaviour {};

using Log = std::vector<std::string>;

// Logs "<name>.<step>@<frames since the test began>" for each of its steps.
Routine Steps(Log* log, std::string name, int steps, int startFrame) {
    for (int i = 1; i <= steps; ++i) {
        log->push_back(name + "." + std::to_string(i) + "@" + std::to_string(FrameCount() - startFrame));
        // There is no wait after the last step, so the routine ends in the frame of its last log
        // entry. That lets tests tell its end from the end of a wrapper such as Parallel.
        if (i < steps) co_await engine::NextFrame{};
    }
}

Routine StepsWithEndOfFrame(Log* log, int startFrame) {
    log->push_back("e.1@" + std::to_string(FrameCount() - startFrame));
    co_await CoroutineExt::WaitForEndOfFrame;
    log->push_back("e.2@" + std::to_string(FrameCount() - startFrame));
}

Routine Waits(Log* log, float seconds) {
    log->push_back("w.before");
    co_await engine::WaitForSeconds{seconds};
    log->push_back("w.after");
}

Routine Forever() {
    // Ends only by being stopped, so IsRunning turning false proves a stop.
    for (;;) co_await engine::NextFrame{};
}

class CoroutineExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Shutdown();
        owner = GameObject::Create("Owner")->AddComponent<Owner>();
        Step();
        begin = FrameCount();
    }
    void TearDown() override { Application::Shutdown(); }

    static void Step(int frames = 1) { Application::RunHeadless(frames, 0.02f); }
    int Frames() const { return FrameCount() - begin; }

    Owner* owner = nullptr;
    int begin = 0;
    Log log;
};

TEST_F(CoroutineExtTest, StartDelayedRunsOnGameOrRealTime) {
    int runs = 0;
    // A delay of zero or less runs the action inside the call, on either clock.
    CoroutineExt::StartDelayed(owner, [&] { ++runs; }, 0, false);
    EXPECT_EQ(runs, 1);  // before it returned
    CoroutineExt::StartDelayed(owner, [&] { ++runs; }, -1, true);
    EXPECT_EQ(runs, 2);

    // At scale 0 game time stands still while real time still advances 0.02 s a frame, which
    // separates the two clocks.
    engine::Time::SetTimeScale(0);
    int gameRuns = 0, realRuns = 0;
    CoroutineExt::StartDelayed(owner, [&] { ++gameRuns; }, 2, false);
    CoroutineExt::StartDelayed(owner, [&] { ++realRuns; }, 2, true);
    // The checks sit 0.1 s either side of the 2 s delay, so rounding in the summed frame times
    // cannot decide them: 95 frames give 1.9 s, 105 give 2.1 s.
    Step(95);  // 1.9 s
    EXPECT_EQ(realRuns, 0);
    Step(10);  // 2.1 s
    EXPECT_EQ(realRuns, 1);
    Step(200);
    EXPECT_EQ(realRuns, 1);
    EXPECT_EQ(gameRuns, 0);  // game time stood still
    engine::Time::SetTimeScale(1);
    // The game-time delay still has its full 2 s to wait, as none of the 305 frozen frames
    // counted.
    Step(105);
    EXPECT_EQ(gameRuns, 1);
}

TEST_F(CoroutineExtTest, StartStopAndRestartThroughAHandle) {
    Coroutine handle;
    CoroutineExt::Stop(handle, owner);  // null: nothing
    EXPECT_EQ(handle, Coroutine{});
    CoroutineExt::Stop(handle, nullptr);

    CoroutineExt::Start(handle, owner, Steps(&log, "a", 5, begin));
    EXPECT_TRUE(handle.IsRunning());
    // The routine "a" has already logged its first step. Restart stops it and runs the first step
    // of "b" in the same frame, so a.2 is missing from the log.
    CoroutineExt::Restart(handle, owner, Steps(&log, "b", 2, begin));
    Step(3);
    EXPECT_EQ(log, (Log{"a.1@0", "b.1@0", "b.2@1"}));  // the first was stopped

    // Start overwrites a running handle without stopping it.
    log.clear();
    CoroutineExt::Start(handle, owner, Steps(&log, "c", 2, begin));
    Coroutine first = handle;
    CoroutineExt::Start(handle, owner, Steps(&log, "d", 2, begin));
    EXPECT_TRUE(first.IsRunning());
    Step();
    EXPECT_EQ(log, (Log{"c.1@3", "d.1@3", "c.2@4", "d.2@4"}));

    CoroutineExt::Start(handle, owner, Forever());
    Coroutine running = handle;
    CoroutineExt::Stop(handle, owner);
    EXPECT_EQ(handle, Coroutine{});
    EXPECT_FALSE(running.IsRunning());

    CoroutineExt::Start(handle, owner, Forever());
    // A null owner is accepted while the handle is null, but throws once there is a routine to
    // stop.
    EXPECT_THROW(CoroutineExt::Stop(handle, nullptr), std::invalid_argument);
    EXPECT_THROW(CoroutineExt::Start(handle, nullptr, Forever()), std::invalid_argument);
}

TEST_F(CoroutineExtTest, StartAfterFramesCountsFrames) {
    for (const int frames : {3, 1, 0, -2}) {
        const int start = FrameCount();
        int ranAt = -1;
        CoroutineExt::StartAfterFrames(owner, [&] { ranAt = FrameCount() - start; }, frames);
        // Stops one frame short of the target to prove that the action has not run yet: for 3 that
        // is two frames, and the next one triggers it. Zero and negative counts run in the
        // starting frame.
        Step(frames > 0 ? frames - 1 : 0);
        if (frames > 0) {
            EXPECT_EQ(ranAt, -1) << frames;
        }
        Step(frames > 0 ? 1 : 0);
        EXPECT_EQ(ranAt, frames > 0 ? frames : 0) << frames;
        Step(2);
    }
}

TEST_F(CoroutineExtTest, ParallelStepsBothOncePerFrame) {
    Coroutine handle = owner->StartCoroutine(
        CoroutineExt::Parallel(Steps(&log, "r1", 3, begin), Steps(&log, "r2", 1, begin)));
    EXPECT_EQ(log, (Log{"r1.1@0", "r2.1@0"}));
    Step(2);
    EXPECT_EQ(log, (Log{"r1.1@0", "r2.1@0", "r1.2@1", "r1.3@2"}));
    // r1 ended at frame 2, but Parallel waited a frame after that step and finds nothing left to
    // do at frame 3.
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_FALSE(handle.IsRunning());  // one frame after r1's last step

    // An end-of-frame wait costs the same single frame as a next-frame wait.
    log.clear();
    const int start = FrameCount();
    handle = owner->StartCoroutine(CoroutineExt::Parallel(StepsWithEndOfFrame(&log, start), Steps(&log, "n", 2, start)));
    Step();
    EXPECT_EQ(log, (Log{"e.1@0", "n.1@0", "e.2@1", "n.2@1"}));
    Step();
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineExtTest, ParallelRefusesOtherWaits) {
    engine::LogCapture capture;
    // Both routines take their first step before the refusal: r1 yields a plain frame wait, then
    // the timed wait of the second raises the error, which is logged and ends the coroutine.
    Coroutine handle = owner->StartCoroutine(CoroutineExt::Parallel(Steps(&log, "r1", 3, begin), Waits(&log, 0.1f)));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains("This yield is not allowed. Only null and WaitForEndOfFrame can be used",
                                 engine::LogType::Error));
    Step(3);
    EXPECT_EQ(log, (Log{"r1.1@0", "w.before"}));

    // Stepped by hand the error passes out of the step.
    Routine parallel = CoroutineExt::Parallel(Waits(&log, 0.1f), Forever());
    try {
        parallel.MoveNext();
        FAIL() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This yield is not allowed. Only null and WaitForEndOfFrame can be used");
    }
}

TEST_F(CoroutineExtTest, ParallelWithOneRoutineRunsItNested) {
    EXPECT_FALSE(owner->StartCoroutine(CoroutineExt::Parallel(Routine{}, Routine{})).IsRunning());

    // With one routine empty the other runs nested, so a wait that Parallel refuses for two
    // routines works here.
    Coroutine handle = owner->StartCoroutine(CoroutineExt::Parallel(Routine{}, Waits(&log, 0.1f)));
    EXPECT_EQ(log, Log{"w.before"});
    Step(4);  // 0.08 s: the timed wait is honoured
    EXPECT_EQ(log, Log{"w.before"});
    Step(2);
    EXPECT_EQ(log, (Log{"w.before", "w.after"}));
    EXPECT_FALSE(handle.IsRunning());

    log.clear();
    owner->StartCoroutine(CoroutineExt::Parallel(Steps(&log, "a", 2, begin), Routine{}));
    Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CoroutineExtTest, TrackedRoutineStates) {
    EXPECT_EQ(TrackableCoroutine().CurrentState, State::Waiting);

    auto tracker = CoroutineExt::StartTrackableCoroutine(owner, Steps(&log, "t", 3, begin));
    ASSERT_TRUE(tracker);
    EXPECT_EQ(tracker->CurrentState, State::Started);
    EXPECT_TRUE(tracker->RunningCoroutine.IsRunning());
    bool waited = false;
    // The tracker and flag are parameters because a coroutine copies its parameters into its
    // frame, whereas captures would live in this temporary lambda, which is gone before the
    // routine resumes.
    owner->StartCoroutine([](std::shared_ptr<TrackableCoroutine> t, bool* done) -> Routine {
        co_await t->GetWaiterForEnded();
        *done = true;
    }(tracker, &waited));
    // t.1 ran at the start, so this frame runs t.2. The next runs t.3, where the routine ends and
    // the waiter finishes in the same frame.
    Step();
    EXPECT_EQ(tracker->CurrentState, State::Started);
    Step();
    EXPECT_EQ(tracker->CurrentState, State::Ended);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(tracker->RunningCoroutine.IsRunning());

    // A waiter of an ended tracker finishes at once.
    Routine waiter = tracker->GetWaiterForEnded();
    EXPECT_FALSE(waiter.MoveNext());

    // An empty routine ends in the first step.
    EXPECT_EQ(CoroutineExt::StartTrackableCoroutine(owner, Routine{})->CurrentState, State::Ended);
}

TEST_F(CoroutineExtTest, StoppedTrackerStaysStartedAndItsWaiterNeverEnds) {
    auto tracker = CoroutineExt::StartTrackableCoroutine(owner, Forever());
    std::weak_ptr<TrackableCoroutine> watched = tracker;
    Coroutine waiter = owner->StartCoroutine(tracker->GetWaiterForEnded());
    Coroutine running = tracker->RunningCoroutine;

    CoroutineExt::Stop(tracker, owner);
    EXPECT_EQ(tracker, nullptr);
    EXPECT_FALSE(running.IsRunning());
    Step(5);
    ASSERT_FALSE(watched.expired());  // kept alive by its waiter
    // Ended is reached by running to completion, not by being stopped, so whatever waits on a
    // stopped tracker keeps waiting.
    EXPECT_EQ(watched.lock()->CurrentState, State::Started);
    EXPECT_TRUE(waiter.IsRunning());

    std::shared_ptr<TrackableCoroutine> none;
    CoroutineExt::Stop(none, owner);  // nothing

    // Routines stop with their owner's object.
    auto onDisabled = CoroutineExt::StartTrackableCoroutine(owner, Forever());
    owner->gameObject()->SetActive(false);
    EXPECT_FALSE(onDisabled->RunningCoroutine.IsRunning());
    EXPECT_EQ(onDisabled->CurrentState, State::Started);
}

}  // namespace
