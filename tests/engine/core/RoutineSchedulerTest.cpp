// The scheduler driven by hand through the clock, in the order of the application loop:
// fixed steps (ResumeFixed after each), Update (where routines get started), ResumeUpdate,
// LateUpdate, ResumeEndOfFrame.
#include "engine/core/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Written by the fixture's Frame and read by Mark::Set.
std::string phase;  // where the loop is, as seen from inside a routine

// Notes when a routine got past its wait. A frame of -1 means it never did; with several hits,
// frame and phase describe the latest one.
struct Mark {
    int frame = -1;
    std::string phase;
    int hits = 0;
    void Set() {
        frame = Time::FrameCount();
        // The member hides the global of the same name, so the qualifier is needed.
        phase = ::phase;
        ++hits;
    }
};

// Counts live instances, to see that frames (and their locals) are destroyed.
struct Probe {
    int* alive;
    explicit Probe(int* a) : alive(a) { ++*alive; }
    // A copy would lower the count on destruction without ever having raised it.
    Probe(const Probe&) = delete;
    ~Probe() { --*alive; }
};

// Waits once, then marks. The wait is a by-value parameter and so lives in the coroutine frame,
// while mark is a plain pointer that must outlive the routine. Passing nullptr is allowed only
// where the routine is stopped before its wait ends.
template <class Wait>
Routine AwaitThenMark(Wait wait, Mark* mark) {
    // Moving lets the same template await a nested Routine, which is handed over to the co_await.
    co_await std::move(wait);
    mark->Set();
}

// Marks before waiting, so the first hit falls inside Start and n completed waits give n + 1 hits.
// Each round awaits a fresh copy of the wait.
template <class Wait>
Routine Repeat(Wait wait, Mark* mark) {
    for (;;) {
        mark->Set();
        co_await Wait(wait);
    }
}

// Logs one entry per step: a count of 2 with the name c gives c0 on Start, c1 one frame later and
// cend the frame after. The name is taken by value so that it survives in the coroutine frame
// between steps.
Routine Frames(int count, std::string* log, std::string name) {
    for (int i = 0; i < count; ++i) {
        log->append(name + std::to_string(i) + " ");
        co_await NextFrame{};
    }
    log->append(name + "end ");
}

Routine EveryEndOfFrame(int* count) {
    for (;;) {
        ++*count;
        co_await WaitForEndOfFrame{};
    }
}

Routine Throw(std::string message) {
    throw std::runtime_error(message);
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself, before the scheduler had a routine to run.
    co_return;
}

Routine ThrowAfterAFrame(std::string message) {
    co_await NextFrame{};
    throw std::runtime_error(message);
}

// Supplies a scheduler and a hand-driven clock. Tests either start routines from outside a frame
// or pass a function to Frame that runs where Update would.
class RoutineSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeDriver::Reset();
        // Equal to Frame's default delta, so at normal time scale one fixed step falls in each
        // frame. Quarters add up exactly in binary, which keeps the expected frame numbers free of
        // rounding.
        Time::SetFixedDeltaTime(0.25f);
        phase = "idle";
    }
    void TearDown() override {
        // The locals of the test body are gone by now, and leftover routines may point to them, so
        // they must be destroyed here and not resumed.
        scheduler.Clear();
        EXPECT_EQ(scheduler.RunningCount(), 0u);
        TimeDriver::Reset();
    }

    // One frame of the loop; `update` runs where behaviours' Update would.
    void Frame(const std::function<void()>& update = {}, float dt = 0.25f) {
        // The clock has to move first: the frame number, the time the waits compare with and the
        // number of fixed steps due all come from it.
        TimeDriver::BeginFrame(dt);
        for (int n = TimeDriver::FixedStepsDue(); n > 0; --n) {
            TimeDriver::BeginFixedStep();
            phase = "fixed";
            scheduler.ResumeFixed();
            TimeDriver::EndFixedStep();
        }
        phase = "start";
        // Calling an empty std::function would throw, and most frames pass none.
        if (update) update();
        phase = "update";
        scheduler.ResumeUpdate();
        phase = "end";
        scheduler.ResumeEndOfFrame();
        phase = "idle";
    }
    // Inside the tests this member hides the routine of the same name, which is why that one is
    // written ::Frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    RoutineScheduler scheduler;
    // Its address alone serves as the owner key for StopAll; the value is not used.
    int owner = 0;
};

}  // namespace

TEST_F(RoutineSchedulerTest, FirstStepRunsInsideStart) {
    std::string log;
    Coroutine handle = scheduler.Start(::Frames(1, &log, "a"), &owner);
    EXPECT_EQ(log, "a0 ");
    EXPECT_TRUE(handle);
    EXPECT_EQ(scheduler.RunningCount(), 1u);

    Coroutine done = scheduler.Start(::Frames(0, &log, "b"), &owner);
    EXPECT_EQ(log, "a0 bend ");
    EXPECT_FALSE(done) << "a routine that ends in its first step gives a null handle";
    // An empty Routine has nothing to run and is turned down with a null handle.
    EXPECT_FALSE(scheduler.Start(Routine{}, &owner));

    Frame();
    EXPECT_EQ(log, "a0 bend aend ");
    EXPECT_FALSE(handle) << "the handle reads false once the routine has finished";
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineSchedulerTest, EachWaitResumesInItsFrameAndPhase) {
    // Started in frame 1 where Update runs (time 0.25, one fixed step of 0.25 s per frame).
    struct Case {
        const char* name;
        std::function<Routine(Mark*)> make;
        int frame;
        const char* phase;
    };
    // A wait of 0.5 s begun at 0.25 is due at 0.75, the time of frame 3. Zero or negative waits
    // are already due in the update phase of frame 1, which follows the start. The fixed step of
    // frame 1 has passed by then, so that wait ends in frame 2. An empty routine or null handle
    // does not suspend at all, so the mark is set inside Start.
    const std::vector<Case> cases = {
        {"next frame", [](Mark* m) { return AwaitThenMark(NextFrame{}, m); }, 2, "update"},
        {"0.5 game seconds", [](Mark* m) { return AwaitThenMark(WaitForSeconds{0.5f}, m); }, 3, "update"},
        {"0 game seconds", [](Mark* m) { return AwaitThenMark(WaitForSeconds{0}, m); }, 1, "update"},
        {"negative game seconds", [](Mark* m) { return AwaitThenMark(WaitForSeconds{-1}, m); }, 1, "update"},
        {"0.5 real seconds", [](Mark* m) { return AwaitThenMark(WaitForSecondsRealtime{0.5f}, m); }, 3, "update"},
        {"until frame 3", [](Mark* m) { return AwaitThenMark(WaitUntil{[] { return Time::FrameCount() >= 3; }}, m); },
         3, "update"},
        {"while before frame 4",
         [](Mark* m) { return AwaitThenMark(WaitWhile{[] { return Time::FrameCount() < 4; }}, m); }, 4, "update"},
        {"end of frame", [](Mark* m) { return AwaitThenMark(WaitForEndOfFrame{}, m); }, 1, "end"},
        {"fixed update", [](Mark* m) { return AwaitThenMark(WaitForFixedUpdate{}, m); }, 2, "fixed"},
        {"nested routine of two frames",
         [](Mark* m) {
             return AwaitThenMark(AwaitThenMark(NextFrame{}, m), m);  // inner marks frame 2, outer after it
         },
         2, "update"},
        {"empty nested routine", [](Mark* m) { return AwaitThenMark(Routine{}, m); }, 1, "start"},
        {"null handle", [](Mark* m) { return AwaitThenMark(Coroutine{}, m); }, 1, "start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's routine before the clock is set back, so that no wait spans
        // the reset.
        scheduler.Clear();
        TimeDriver::Reset();
        Time::SetFixedDeltaTime(0.25f);
        Mark mark;
        Frame([&] { scheduler.Start(c.make(&mark), &owner); });
        // Runs on to frame 6, past the latest expected frame, so a routine that resumes late shows
        // a wrong frame and not just a missing mark.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(mark.frame, c.frame);
        EXPECT_EQ(mark.phase, c.phase);
    }
}

TEST_F(RoutineSchedulerTest, RepeatedWaitsResumeOncePerFrameOrStep) {
    struct Case {
        const char* name;
        std::function<Routine(Mark*)> make;
        int hitsAfterFourFrames;
    };
    // Each case starts outside a frame with one hit. Waits that end once per frame add four, and a
    // wait of zero must not loop within a phase. Waiting 0.5 s takes two frames of 0.25 s, so four
    // frames add two hits and make 3.
    const std::vector<Case> cases = {
        {"next frame", [](Mark* m) { return Repeat(NextFrame{}, m); }, 5},
        {"end of frame", [](Mark* m) { return Repeat(WaitForEndOfFrame{}, m); }, 5},
        {"fixed update", [](Mark* m) { return Repeat(WaitForFixedUpdate{}, m); }, 5},
        {"0 game seconds", [](Mark* m) { return Repeat(WaitForSeconds{0}, m); }, 5},
        {"0.5 game seconds", [](Mark* m) { return Repeat(WaitForSeconds{0.5f}, m); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler.Clear();
        Mark mark;
        scheduler.Start(c.make(&mark), &owner);
        Frames(4);
        EXPECT_EQ(mark.hits, c.hitsAfterFourFrames);
    }
}

TEST_F(RoutineSchedulerTest, TimeScaleZeroFreezesGameWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0);
    Mark game, real, fixed;
    scheduler.Start(AwaitThenMark(WaitForSeconds{0.5f}, &game), &owner);
    scheduler.Start(AwaitThenMark(WaitForSecondsRealtime{0.5f}, &real), &owner);
    scheduler.Start(AwaitThenMark(WaitForFixedUpdate{}, &fixed), &owner);
    Frames(10);
    // Realtime waits ignore the time scale: two frames of 0.25 s make up the 0.5 s.
    EXPECT_EQ(real.frame, 2);
    EXPECT_EQ(game.hits, 0);
    EXPECT_EQ(fixed.hits, 0);

    Time::SetTimeScale(1);
    Frames(2);
    // Ten frozen frames added no game time, so the full 0.5 s still lies ahead and takes frames 11
    // and 12. Fixed steps fall due again from frame 11.
    EXPECT_EQ(game.frame, 12);
    EXPECT_EQ(fixed.frame, 11);
}

TEST_F(RoutineSchedulerTest, NestedRoutineRunsInsideTheParentAndHandsBackInTheSamePhase) {
    std::string log;
    // The lambda takes what it needs as a parameter, which is copied into the coroutine frame. A
    // capture would stay in the lambda object and depend on that object's lifetime.
    auto parent = [](std::string* out) -> Routine {
        out->append("p ");
        co_await ::Frames(2, out, "c");
        out->append("p-after ");
    };
    Coroutine p = scheduler.Start(parent(&log), &owner);
    scheduler.Start(::Frames(5, &log, "q"), &owner);
    EXPECT_EQ(log, "p c0 q0 ") << "the child's first step runs inside the parent's";
    Frame();
    Frame();
    // The child takes the parent's place in the running order, ahead of q. In the second frame the
    // child ends and the parent goes on before q gets its turn.
    EXPECT_EQ(log, "p c0 q0 c1 q1 cend p-after q2 ") << "parent continues right after the child's last step";
    EXPECT_FALSE(p);
}

TEST_F(RoutineSchedulerTest, WaitingOnAHandleEndsWithThatRoutine) {
    std::string log;
    Mark workerDone;
    // The worker is started before the waiter and ends in the end-of-frame phase, so the waiter
    // wakes in the very phase it then waits for again. That second wait must last until the next
    // frame.
    Coroutine worker = scheduler.Start(AwaitThenMark(WaitForEndOfFrame{}, &workerDone), &owner);
    auto waiter = [](Coroutine target, std::string* out) -> Routine {
        co_await target;
        out->append("waited ");
        co_await WaitForEndOfFrame{};
        out->append("eof ");
    };
    scheduler.Start(waiter(worker, &log), &owner);
    Frame();
    EXPECT_EQ(log, "waited ") << "woken in the phase the worker ended, and not resumed twice in it";
    Frame();
    EXPECT_EQ(log, "waited eof ");

    // Stopped from outside any phase: the waiter continues at the start of the next phase.
    log.clear();
    // The null mark is never touched, because the routine is stopped long before its 100 seconds
    // are over.
    Coroutine sleeper = scheduler.Start(AwaitThenMark(WaitForSeconds{100}, nullptr), &owner);
    scheduler.Start(waiter(sleeper, &log), &owner);
    scheduler.Stop(sleeper);
    EXPECT_EQ(log, "") << "Stop does not run other routines";
    Frame();
    // The waiter wakes in a phase before the end of the frame, so its own end-of-frame wait still
    // completes within this single frame.
    EXPECT_EQ(log, "waited eof ");
}

TEST_F(RoutineSchedulerTest, RoutinesStartedDuringAPhaseWaitForTheNextPhase) {
    int count = 0;
    std::string log;
    auto starter = [](RoutineScheduler* s, int* c, std::string* out) -> Routine {
        co_await WaitForEndOfFrame{};
        // The new routine counts once inside Start and then waits for the phase that is already
        // running. A null owner is accepted.
        s->Start(EveryEndOfFrame(c), nullptr);
        co_await NextFrame{};
        s->Start(::Frames(1, out, "n"), nullptr);
    };
    scheduler.Start(starter(&scheduler, &count, &log), &owner);
    Frame();
    EXPECT_EQ(count, 1) << "started in the end-of-frame phase, not resumed again in it";
    Frame();
    EXPECT_EQ(count, 2);
    // The starter resumes in the update phase of frame 2 and starts n there, which must wait for
    // frame 3 to continue.
    EXPECT_EQ(log, "n0 ");
    Frame();
    EXPECT_EQ(log, "n0 nend ");
}

TEST_F(RoutineSchedulerTest, StoppingFromInsideIsSafe) {
    int alive = 0;
    std::string log;
    // The routines receive the addresses of these handles before Start has returned. They read
    // them after their first wait, by which time the handles have been assigned.
    Coroutine self, later, earlier;

    // Stops itself: the rest of the step runs, nothing after it, its locals are destroyed.
    auto stopsItself = [](RoutineScheduler* s, Coroutine* me, int* a, std::string* out) -> Routine {
        Probe probe(a);
        co_await NextFrame{};
        // A running coroutine cannot be destroyed from within its own step, so the scheduler has
        // to put off the cleanup until the step suspends.
        s->Stop(*me);
        out->append("rest-of-step ");
        co_await NextFrame{};
        out->append("never ");
    };
    // Stops routines before and after it in the list, and the parent of a nested routine.
    auto stopsOthers = [](RoutineScheduler* s, Coroutine* a, Coroutine* b, std::string* out) -> Routine {
        co_await NextFrame{};
        s->Stop(*a);
        s->Stop(*b);
        out->append("stopper ");
    };
    auto nestedStopsParent = [](RoutineScheduler* s, Coroutine* parent, int* a) -> Routine {
        Probe probe(a);
        // The child stops the routine that is waiting for it. Both frames hold a Probe, so the
        // count shows that parent and child are destroyed together.
        co_await [](RoutineScheduler* sc, Coroutine* p, int* al) -> Routine {
            Probe inner(al);
            co_await NextFrame{};
            sc->Stop(*p);
            co_await NextFrame{};
        }(s, parent, a);
    };
    earlier = scheduler.Start(::Frames(5, &log, "e"), &owner);
    self = scheduler.Start(stopsItself(&scheduler, &self, &alive, &log), &owner);
    // Placed between the two routines it stops: earlier has already had its turn in this frame,
    // while later has not and must lose it.
    scheduler.Start(stopsOthers(&scheduler, &earlier, &later, &log), &owner);
    later = scheduler.Start(::Frames(5, &log, "l"), &owner);
    Coroutine nested;
    nested = scheduler.Start(nestedStopsParent(&scheduler, &nested, &alive), &owner);
    // One Probe in the routine that stops itself, and one each in the parent and the child of the
    // nested pair.
    EXPECT_EQ(alive, 3);

    log.clear();
    Frame();
    // The entry e1 is there because earlier ran ahead of the stopper; l1 is missing because later
    // was stopped before its turn.
    EXPECT_EQ(log, "e1 rest-of-step stopper ");
    EXPECT_EQ(alive, 0) << "stopped frames are destroyed";
    EXPECT_FALSE(self);
    EXPECT_FALSE(earlier);
    EXPECT_FALSE(later);
    EXPECT_FALSE(nested);
    // Further frames must find nothing left to resume.
    Frames(3);
    EXPECT_EQ(log, "e1 rest-of-step stopper ");
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineSchedulerTest, ClearAndStopAllFromInsideARoutine) {
    int alive = 0;
    auto clears = [](RoutineScheduler* s, int* a) -> Routine {
        Probe probe(a);
        co_await NextFrame{};
        s->Clear();
        co_await NextFrame{};
    };
    auto stopsOwner = [](RoutineScheduler* s, const void* o, int* a) -> Routine {
        Probe probe(a);
        co_await WaitUntil{[s, o] {
            // The predicate is part of the wait of a routine being stopped here, so that routine's
            // frame has to last until the call returns.
            s->StopAll(o);  // from inside a predicate
            return false;
        }};
    };
    int other = 0;
    Mark mark;
    scheduler.Start(stopsOwner(&scheduler, &owner, &alive), &owner);
    // Shares the owner and comes after the stopping routine, so it is stopped before its turn and
    // the mark stays unset.
    scheduler.Start(AwaitThenMark(NextFrame{}, &mark), &owner);
    scheduler.Start(AwaitThenMark(WaitForSeconds{10}, &mark), &other);
    // Runs last and clears what StopAll left, which is the ten-second wait of the other owner and
    // itself.
    scheduler.Start(clears(&scheduler, &alive), &other);
    Frame();
    EXPECT_EQ(mark.hits, 0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineSchedulerTest, StopAllStopsOnlyThatOwnersRoutines) {
    int a = 0, b = 0;
    std::string log;
    Coroutine a1 = scheduler.Start(::Frames(3, &log, "a"), &a);
    Coroutine a2 = scheduler.Start(AwaitThenMark(WaitForSeconds{1}, nullptr), &a);
    Coroutine b1 = scheduler.Start(::Frames(3, &log, "b"), &b);
    scheduler.StopAll(&a);
    EXPECT_FALSE(a1);
    EXPECT_FALSE(a2);
    EXPECT_TRUE(b1);
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    Frame();
    // The routine of owner a logged its first step inside Start and nothing after StopAll, while b
    // goes on.
    EXPECT_EQ(log, "a0 b0 b1 ");

    scheduler.Stop(a1);          // already stopped
    scheduler.Stop(Coroutine{});  // null
    RoutineScheduler otherScheduler;
    // A handle is acted on only by the scheduler that runs its routine; others leave it alone.
    otherScheduler.Stop(b1);  // not its routine
    EXPECT_TRUE(b1);
}

TEST_F(RoutineSchedulerTest, ExceptionsEndTheRoutineAndAreLogged) {
    LogCapture capture;
    Mark after;

    // In the first step: Start does not throw and gives a null handle.
    Coroutine first;
    EXPECT_NO_THROW(first = scheduler.Start(Throw("in first step"), &owner));
    EXPECT_FALSE(first);
    EXPECT_TRUE(capture.Contains("Exception in routine: in first step", LogType::Error));

    // In a later step: the phase goes on with the other routines.
    Coroutine later = scheduler.Start(ThrowAfterAFrame("in update"), &owner);
    // Started after the throwing routine, so its mark shows that the phase carried on past the
    // exception.
    scheduler.Start(AwaitThenMark(NextFrame{}, &after), &owner);
    // From a nested routine: the parent may catch it at its co_await, or end with it.
    std::string log;
    auto catches = [](std::string* out) -> Routine {
        try {
            // The child throws one frame after it starts, and the exception surfaces here as if
            // the co_await itself had thrown.
            co_await ThrowAfterAFrame("caught");
        } catch (const std::runtime_error& e) {
            out->append(e.what());
        }
        co_await NextFrame{};
        out->append(" went on");
    };
    auto endsWithIt = [](std::string* out) -> Routine {
        co_await ThrowAfterAFrame("from child");
        out->append(" never");
    };
    auto predicateThrows = []() -> Routine {
        // The predicate is called by the scheduler and not by the routine body, yet its exception
        // ends this routine like any other.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("from predicate"); }};
    };
    scheduler.Start(catches(&log), &owner);
    Coroutine ended = scheduler.Start(endsWithIt(&log), &owner);
    Coroutine predicate = scheduler.Start(predicateThrows(), &owner);

    EXPECT_NO_THROW(Frame());
    // The second frame is needed for the catching routine, which waits once more after its
    // handler.
    Frame();
    EXPECT_FALSE(later);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(predicate);
    EXPECT_EQ(after.hits, 1);
    EXPECT_EQ(log, "caught went on");
    EXPECT_TRUE(capture.Contains("Exception in routine: in update", LogType::Error));
    EXPECT_TRUE(capture.Contains("Exception in routine: from child", LogType::Error));
    EXPECT_TRUE(capture.Contains("Exception in routine: from predicate", LogType::Error));
    EXPECT_FALSE(capture.Contains("caught"));
    // One entry each for the first step, the later step, the child that was not caught and the
    // predicate. The caught exception leaves none.
    EXPECT_EQ(capture.Entries().size(), 4u);
}

TEST_F(RoutineSchedulerTest, RoutineSteppedByHandIsTakenOverAsItStands) {
    Mark mark;
    Routine r = AwaitThenMark(WaitForEndOfFrame{}, &mark);
    // Runs the routine to its first co_await. The result is true because it is now suspended there
    // and not finished.
    ASSERT_TRUE(r.MoveNext());
    Coroutine h = scheduler.Start(std::move(r), &owner);
    EXPECT_TRUE(h);
    EXPECT_EQ(mark.hits, 0) << "its current wait is kept, no step is run";
    Frame();
    EXPECT_EQ(mark.phase, "end");

    std::string log;
    Routine finished = ::Frames(0, &log, "f");
    // This step runs the routine to its end and writes the log entry, so the unchanged log below
    // shows that Start did not run it again.
    EXPECT_FALSE(finished.MoveNext());
    EXPECT_FALSE(scheduler.Start(std::move(finished), &owner)) << "a finished routine is never resumed";
    EXPECT_EQ(log, "fend ");
}
