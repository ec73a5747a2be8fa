// Stepping routines by hand, as the routine helpers do: MoveNext and Current, no scheduler.
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Needs two steps: the first stops at the wait with the counter at 1, the second raises it to 2
// and finishes. The counter belongs to the caller and is written through a pointer, so it must
// outlive the routine.
Routine Count(int* steps) {
    ++*steps;
    co_await NextFrame{};
    ++*steps;
}

// The waits stand in the same order as the expected list in the first test, so a wait added here
// needs an entry there. The counter changes before the first wait and after the last, which shows
// that the body ran to its end.
Routine EveryWait(int* steps) {
    ++*steps;
    co_await NextFrame{};
    co_await WaitForSeconds{2};
    co_await WaitForSecondsRealtime{3};
    co_await WaitUntil{[] { return true; }};
    co_await WaitWhile{[] { return false; }};
    co_await WaitForEndOfFrame{};
    co_await WaitForFixedUpdate{};
    co_await Count(steps);
    co_await Coroutine{};
    ++*steps;
}

Routine ThrowOnSecondStep(int* steps) {
    ++*steps;
    co_await NextFrame{};
    ++*steps;
    throw std::runtime_error("boom");
}

}  // namespace

TEST(Routine, MoveNextStepsToEachWaitAndCurrentShowsIt) {
    int steps = 0;
    Routine r = EveryWait(&steps);
    EXPECT_FALSE(r.Started());
    EXPECT_EQ(r.Current().Kind(), YieldKind::None);
    EXPECT_EQ(steps, 0) << "nothing runs before the first step";

    const std::vector<YieldKind> expected = {
        YieldKind::NextFrame, YieldKind::Seconds,    YieldKind::SecondsRealtime, YieldKind::Until,   YieldKind::While,
        YieldKind::EndOfFrame, YieldKind::FixedUpdate, YieldKind::Routine,       YieldKind::Coroutine};
    for (YieldKind kind : expected) {
        // An assertion, not an expectation: if the routine ended early, Current would hold no wait
        // and the As results dereferenced below could be null.
        ASSERT_TRUE(r.MoveNext());
        EXPECT_EQ(r.Current().Kind(), kind);
        if (kind == YieldKind::Seconds) {
            EXPECT_EQ(r.Current().As<WaitForSeconds>()->seconds, 2.0f);
        } else if (kind == YieldKind::SecondsRealtime) {
            EXPECT_EQ(r.Current().As<WaitForSecondsRealtime>()->seconds, 3.0f);
        } else if (kind == YieldKind::Routine) {
            EXPECT_FALSE(r.Current().As<Routine>()->Started());
        }
        // As must give null for a kind other than the one held, so this is checked at every stop.
        EXPECT_EQ(r.Current().As<WaitForSeconds>() != nullptr, kind == YieldKind::Seconds);
    }
    EXPECT_EQ(steps, 1) << "stepping by hand does not run a nested routine";
    // The tenth step runs from the ninth wait to the end of the body, so it raises the counter
    // from 1 to 2 and has no wait to report.
    EXPECT_FALSE(r.MoveNext());
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(r.Current().Kind(), YieldKind::None);
    EXPECT_EQ(steps, 2);
}

TEST(Routine, FinishedOrEmptyRoutineIsNeverResumed) {
    int steps = 0;
    Routine r = Count(&steps);
    EXPECT_TRUE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(r.MoveNext());
    EXPECT_EQ(steps, 2);

    Routine empty;
    EXPECT_TRUE(empty.Done());
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_EQ(empty.Current().Kind(), YieldKind::None);

    // Moving hands over the finished state too: the source becomes empty and the new owner still
    // refuses to step.
    Routine moved = std::move(r);
    EXPECT_TRUE(r.Empty());
    EXPECT_FALSE(moved.MoveNext());
}

TEST(Routine, ExceptionPassesOutOfTheStepThatRanItAndEndsTheRoutine) {
    int steps = 0;
    Routine r = ThrowOnSecondStep(&steps);
    EXPECT_TRUE(r.MoveNext());
    EXPECT_THROW(r.MoveNext(), std::runtime_error);
    EXPECT_TRUE(r.Done());
    EXPECT_FALSE(r.MoveNext());
    EXPECT_EQ(steps, 2);
}

TEST(Routine, InnerRoutineSteppedByAnOuterOnePassesItsErrorOut) {
    // An outer routine that steps an inner one by hand (as a side-by-side helper does).
    auto outer = [](Routine inner, std::string* log) -> Routine {
        // An error thrown by the inner routine leaves this call uncaught, ends the outer routine
        // and comes out of the outer MoveNext.
        while (inner.MoveNext()) {
            if (inner.Current().Kind() != YieldKind::NextFrame) throw std::logic_error("not allowed");
            log->append("s");
            co_await NextFrame{};
        }
        log->append("end");
    };
    int steps = 0;
    std::string log;
    Routine r = outer(ThrowOnSecondStep(&steps), &log);
    EXPECT_TRUE(r.MoveNext());
    EXPECT_THROW(r.MoveNext(), std::runtime_error);
    // One "s" from the first step and no "end": the throw in the second step skipped the rest of
    // the body.
    EXPECT_EQ(log, "s");

    // EveryWait first gives NextFrame, which is accepted, then a two-second wait, which makes the
    // second step throw.
    Routine rejects = outer(EveryWait(&steps), &log);
    EXPECT_TRUE(rejects.MoveNext());
    EXPECT_THROW(rejects.MoveNext(), std::logic_error) << "the timed wait is seen and rejected";
}
