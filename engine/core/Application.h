#pragma once
// The frame loop. One frame:
//   1. the clock starts the frame (TimeDriver::BeginFrame)
//   2. InputHook
//   3. for each fixed step due (accumulator of scaled time): pending Starts, FixedUpdate,
//      PhysicsHook, routines waiting for the fixed step
//   4. pending Starts, Update, routines (next frame, timed and condition waits)
//   5. AnimationHook (animators and sequences advance)
//   6. LateUpdate
//   7. DrawHook
//   8. routines waiting for the end of the frame
//   9. deferred destruction (Object::Destroy) that is due
// Headless runs advance a virtual clock by a fixed delta per frame, so they are deterministic;
// the real-clock loop measures frame times for windowed use.

#include "engine/core/Event.h"

#include <cstdint>

namespace engine {

class Application {
public:
    // Runs one frame that took `unscaledDelta` seconds of real time.
    static void Frame(float unscaledDelta);

    // Runs `frames` frames of `deltaTime` seconds each on the virtual clock (stops early after
    // Quit). Returns the number of frames run.
    static int RunHeadless(int frames, float deltaTime);

    // Runs frames on the real clock until Quit (or `maxFrames` frames when it is positive).
    // While paused no frame runs, and the paused span does not count as frame time.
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

    // Engine systems attach here: input before the fixed steps, the physics step after each
    // FixedUpdate, animation between the update routines and LateUpdate, drawing after LateUpdate.
    static Event<>& InputHook();
    static Event<>& PhysicsHook();
    static Event<>& AnimationHook();
    static Event<>& DrawHook();

    // Unloads every scene (with callbacks), drops pending destructions and routines, resets the
    // clock, the pause and quit state and the counters. Hooks stay attached.
    static void Shutdown();
};

}  // namespace engine
