#pragma once
// A routine whose progress can be watched: Waiting when created, Started once its wrapper has run
// its first step, Ended when the tracked routine has run to its end. A stopped wrapper (or one
// whose owner was disabled or destroyed) stays Started for good.

#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

#include <memory>

class TrackableCoroutine : public std::enable_shared_from_this<TrackableCoroutine> {
public:
    enum class State {
        Waiting = 0,
        Started = 1,
        Ended = 2,
    };

    TrackableCoroutine() = default;

    // A routine that waits a frame at a time until the state is Ended (finishing at once when it
    // already is). A tracker held by a shared_ptr (as CoroutineExt::StartTrackableCoroutine
    // gives it) is kept alive by the waiter; any other tracker must outlive its waiter.
    engine::Routine GetWaiterForEnded() const;

    engine::Coroutine RunningCoroutine;
    State CurrentState = State::Waiting;
};
