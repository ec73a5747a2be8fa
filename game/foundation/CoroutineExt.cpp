/*
 * Starts and stops routines on an engine behaviour, passing each owner through one helper that
 * rejects null. Delayed, frame-counted and tracked starts build a wrapper routine and hand it to
 * the owner to drive, whereas Parallel steps its two routines by hand. Stopping clears the
 * caller's handle, so a repeated stop does nothing.
 */
#include "foundation/CoroutineExt.h"

#include <stdexcept>
#include <utility>

namespace CoroutineExt {

using engine::Behaviour;
using engine::Coroutine;
using engine::Routine;

namespace {

Behaviour& Owner(Behaviour* owner) {
    if (!owner) throw std::invalid_argument("owner");
    return *owner;
}

Routine AfterFrames(std::function<void()> action, int frames) {
    // With frames = 2, the start and the next frame both yield, and the frame after runs the
    // action.
    for (int counter = 0; counter < frames; ++counter) co_await engine::NextFrame{};
    action();
}

// The by-value pointer keeps the tracker alive inside the routine. A routine stopped early never
// reaches the last line, so its state stays Started.
Routine Tracked(std::shared_ptr<TrackableCoroutine> tracker, Routine routine) {
    tracker->CurrentState = TrackableCoroutine::State::Started;
    co_await std::move(routine);
    tracker->CurrentState = TrackableCoroutine::State::Ended;
}

// Advances one side of Parallel; true while that routine has not finished.
bool StepSide(Routine& routine) {
    if (!routine.MoveNext()) return false;
    const engine::YieldKind kind = routine.Current().Kind();
    if (kind != engine::YieldKind::NextFrame && kind != engine::YieldKind::EndOfFrame)
        throw std::logic_error("This yield is not allowed. Only null and WaitForEndOfFrame can be used");
    return true;
}

}  // namespace

void Start(Coroutine& handle, Behaviour* owner, Routine routine) {
    handle = Owner(owner).StartCoroutine(std::move(routine));
}

void Stop(Coroutine& handle, Behaviour* owner) {
    if (handle == Coroutine{}) return;
    Owner(owner).StopCoroutine(handle);
    handle = Coroutine{};
}

void Restart(Coroutine& handle, Behaviour* owner, Routine routine) {
    // Must come first, because Start overwrites the handle and the old routine could no longer be
    // stopped through it.
    Stop(handle, owner);
    Start(handle, owner, std::move(routine));
}

void Stop(std::shared_ptr<TrackableCoroutine>& tracker, Behaviour* owner) {
    if (!tracker) return;
    Stop(tracker->RunningCoroutine, owner);
    tracker = nullptr;
}

Routine DelayedAction(std::function<void()> action, float delay, bool realtime) {
    if (delay > 0.0f) {
        if (realtime) {
            co_await engine::WaitForSecondsRealtime{delay};
        } else {
            co_await engine::WaitForSeconds{delay};
        }
    }
    action();
}

Coroutine StartDelayed(Behaviour* owner, std::function<void()> action, float delay, bool realtime) {
    return Owner(owner).StartCoroutine(DelayedAction(std::move(action), delay, realtime));
}

Coroutine StartAfterFrames(Behaviour* owner, std::function<void()> action, int frames) {
    return Owner(owner).StartCoroutine(AfterFrames(std::move(action), frames));
}

Routine Parallel(Routine first, Routine second) {
    if (first.Empty() && second.Empty()) co_return;
    if (first.Empty() || second.Empty()) {
        co_await std::move(first.Empty() ? second : first);
        co_return;
    }
    bool anyAlive = true;
    while (anyAlive) {
        anyAlive = false;
        // Separate ifs step both sides on each pass; a short-circuiting || would skip the second.
        // With 1 and 3 yields, passes 1 to 3 find a live side and pass 4 finds none.
        if (StepSide(first)) anyAlive = true;
        if (StepSide(second)) anyAlive = true;
        co_await engine::NextFrame{};
    }
}

std::shared_ptr<TrackableCoroutine> StartTrackableCoroutine(Behaviour* owner, Routine routine) {
    Behaviour& runner = Owner(owner);
    auto tracker = std::make_shared<TrackableCoroutine>();
    // The first step runs inside StartCoroutine, so CurrentState is set before RunningCoroutine is
    // assigned.
    tracker->RunningCoroutine = runner.StartCoroutine(Tracked(tracker, std::move(routine)));
    return tracker;
}

}  // namespace CoroutineExt
