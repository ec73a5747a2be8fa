/*
 * Waits for a tracker by checking its state once per frame.
 */
#include "foundation/TrackableCoroutine.h"

namespace {

// Taking keepAlive by value stores it in the coroutine frame, which is what holds the tracker.
engine::Routine WaitForEnded(std::shared_ptr<const TrackableCoroutine> keepAlive, const TrackableCoroutine* tracker) {
    (void)keepAlive;
    while (tracker->CurrentState < TrackableCoroutine::State::Ended) co_await engine::NextFrame{};
}

}  // namespace

engine::Routine TrackableCoroutine::GetWaiterForEnded() const {
    // Gives null instead of throwing when no shared_ptr owns the tracker.
    return WaitForEnded(weak_from_this().lock(), this);
}
