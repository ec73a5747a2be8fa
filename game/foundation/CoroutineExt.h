#pragma once
// Helpers around routines run on a behaviour (the owner, which stops them when it is disabled or
// destroyed): starting into a handle field and stopping through it, delayed and frame-counted
// actions, two routines side by side, and watched routines.
//
// Game time is the scaled clock (frozen at time scale 0); real time ignores the time scale.

#include "foundation/TrackableCoroutine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace CoroutineExt {

// Shared wait objects for the end of the frame and the next fixed step.
inline constexpr engine::WaitForEndOfFrame WaitForEndOfFrame{};
inline constexpr engine::WaitForFixedUpdate WaitForFixedUpdate{};

// Starts the routine on the owner and stores its handle in `handle`; a handle already there is
// overwritten without being stopped. Throws std::invalid_argument("owner") for no owner.
void Start(engine::Coroutine& handle, engine::Behaviour* owner, engine::Routine routine);
// When `handle` is not null: stops that routine on the owner and clears the handle. A null handle
// does nothing; a handle without an owner throws std::invalid_argument("owner").
void Stop(engine::Coroutine& handle, engine::Behaviour* owner);
// Stop, then Start.
void Restart(engine::Coroutine& handle, engine::Behaviour* owner, engine::Routine routine);
// When `tracker` is not null: stops its RunningCoroutine as above and clears the field; the
// tracker's CurrentState stays as it was.
void Stop(std::shared_ptr<TrackableCoroutine>& tracker, engine::Behaviour* owner);

// A routine (not started) that waits `delay` seconds, of real time when `realtime` and of game
// time otherwise, and then runs the action once; with delay <= 0 the action runs in its first step.
engine::Routine DelayedAction(std::function<void()> action, float delay, bool realtime);
// Starts DelayedAction on the owner and returns its handle; with delay <= 0 the action has run
// before this returns.
engine::Coroutine StartDelayed(engine::Behaviour* owner, std::function<void()> action, float delay, bool realtime);
// Starts on the owner a routine that runs the action in the `frames`-th frame after the call (at
// once for frames <= 0) and returns its handle.
engine::Coroutine StartAfterFrames(engine::Behaviour* owner, std::function<void()> action, int frames);

// A routine stepping both routines by one step each frame, first then second. An empty routine
// leaves the other to run as a nested routine (its waits honoured); with both present, each may
// only wait for the next frame or the end of the frame (either costs one frame), and any other
// wait throws std::logic_error("This yield is not allowed. Only null and WaitForEndOfFrame can be
// used"). It ends one frame after the later of the two has finished.
engine::Routine Parallel(engine::Routine first, engine::Routine second);

// Starts on the owner a wrapper that runs the routine as a nested routine and tracks it; the
// tracker comes back already Started (or Ended, when the routine finished in its first step).
std::shared_ptr<TrackableCoroutine> StartTrackableCoroutine(engine::Behaviour* owner, engine::Routine routine);

}  // namespace CoroutineExt
