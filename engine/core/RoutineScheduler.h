#pragma once
// Runs routines for the application loop. Start runs a routine's first step inside the call;
// afterwards the loop resumes it in three phases of each frame:
//   ResumeFixed()       after each fixed step's FixedUpdate (WaitForFixedUpdate)
//   ResumeUpdate()      after Update, before LateUpdate (next frame, timed and condition waits)
//   ResumeEndOfFrame()  after drawing (WaitForEndOfFrame)
// Within a phase, routines resume in the order they were started; a routine started during a
// phase is not resumed again in that phase, and none is resumed twice in one phase. A resume call
// made from inside a routine (or a predicate) does nothing.
//
// An exception that ends a routine's step ends that routine (and the routines awaiting it as a
// nested routine, unless they catch it at their co_await); the scheduler logs it through
// Debug::LogError and goes on with the other routines, so Start and the resume calls never throw.
//
// Stopping is safe from anywhere, including from inside the routine itself or another routine
// during a phase: the routine reads as stopped at once and its frame is destroyed as soon as no
// routine step is running.

#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler the application loop drives.
    static RoutineScheduler& Main();

    // Starts a routine on an owner (any address; StopAll(owner) stops it) and runs its first step
    // at once. Returns a null handle when the routine is empty or ended in that step. A routine
    // already stepped by hand is taken over as it stands (its current wait is kept).
    Coroutine Start(Routine routine, const void* owner);

    // Stops one routine; a null or finished handle, or a handle of another scheduler, does nothing.
    void Stop(const Coroutine& coroutine);
    // Stops every routine started with this owner.
    void StopAll(const void* owner);

    void ResumeUpdate();
    void ResumeFixed();
    void ResumeEndOfFrame();

    // Stops every routine.
    void Clear();

    bool IsRunning(const Coroutine& coroutine) const;
    std::size_t RunningCount() const;

private:
    enum class Phase : std::uint8_t { Update, Fixed, EndOfFrame };
    enum class State : std::uint8_t { Waiting, Ended };

    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        Routine root;
        Routine::promise_type* leaf = nullptr;  // innermost nested routine, the one that waits
        std::uint64_t yieldSerial = 0;          // phase serial at the latest suspension
        std::uint64_t waitingOn = 0;            // id of the routine awaited through a handle
        YieldKind wait = YieldKind::None;
        State state = State::Waiting;
        bool hasWaiters = false;
    };

    void RunPhase(Phase phase);
    bool ConditionMet(std::size_t index);
    void Drive(std::size_t index, bool resume);
    void End(std::size_t index);
    void EndWithException(std::size_t index, std::exception_ptr exception);
    void DrainWakes();
    void Flush();
    const Entry* Find(std::uint64_t id) const;
    std::size_t IndexOf(std::uint64_t id) const;

    std::vector<Entry> entries;           // in start order, ids ascending
    std::vector<Routine> pendingDestroy;  // frames of stopped routines, destroyed when no step runs
    std::vector<std::uint64_t> wakes;     // routines whose awaited routine has ended
    std::uint64_t nextId = 1;
    std::uint64_t serial = 0;             // counts phases
    std::size_t running = 0;              // routines in the Waiting state
    int depth = 0;                        // routine steps (and predicates) running right now
    bool inPhase = false;
    bool hasEnded = false;                // some entry awaits compaction
};

}  // namespace engine
