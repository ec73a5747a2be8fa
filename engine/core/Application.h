#pragma once
// The frame loop. A frame runs the stages of engine/core/FrameStage.h in their order; engine and
// game systems join a stage at a place within it (Join). Headless runs advance a virtual clock
// by a fixed delta per frame, so they are deterministic; the real-clock loop measures frame
// times for windowed use.

#include "engine/core/Event.h"
#include "engine/core/FrameStage.h"

#include <cstdint>
#include <functional>

namespace engine {

namespace detail {
struct ApplicationLoop;
}

class Application {
public:
    // Runs one frame that took `unscaledDelta` seconds of real time.
    static void Frame(float unscaledDelta);

    // Runs `frames` frames of `deltaTime` seconds each on the virtual clock (stops early after
    // Quit). Returns the number of frames run.
    static int RunHeadless(int frames, float deltaTime);

    // Runs frames on the real clock until Quit (or `maxFrames` frames when it is positive).
    // While paused no frame runs and the paused span does not count as frame time, but the
    // members that joined to run while paused (the window's event pump) are still called about
    // every 10 ms, so a paused window can be resumed or closed.
    static int Run(int maxFrames = -1);

    // Ends the running loop after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Pausing and resuming (the application going to and from the background) tells every
    // running behaviour through OnApplicationPause. Repeating the current state does nothing.
    static void SetPaused(bool paused);
    static bool IsPaused();

    // Frame rate the real-clock loop keeps to at most; 0 or less runs as fast as it can.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Fixed steps run since start (or since the last Shutdown).
    static std::int64_t FixedStepCount();

    // Joins `step` to a stage at `place` (see StagePlace); it runs every frame (every fixed step
    // for FixedSteps) until the token is released. With `whilePaused`, a member of the Input
    // stage is also called while the application is paused (nothing else is).
    [[nodiscard]] static Subscription Join(FrameStage stage, int place, std::function<void()> step,
                                           bool whilePaused = false);
    // Runs the members of one stage now (tests and tools that step a stage by hand).
    static void RunStage(FrameStage stage);

    // Unloads every scene (with callbacks), drops pending destructions and routines, resets the
    // clock, the pause and quit state and the counters. Stage members stay joined.
    static void Shutdown();

private:
    friend struct detail::ApplicationLoop;
    static void ProcessPendingDestroys();
};

}  // namespace engine
