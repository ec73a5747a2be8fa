#pragma once
// The game clock. Scaled game time stands still at time scale 0; unscaled time is real frame
// time sampled once per frame; fixed steps advance by FixedDeltaTime. The application loop is
// the only writer (through TimeDriver), everything else reads.

namespace engine::Time {

float Time();                 // scaled game time of this frame (or of this fixed step, inside one)
float DeltaTime();            // scaled delta of this frame (FixedDeltaTime inside a fixed step)
float UnscaledTime();         // real time of this frame since start, sampled once per frame
float UnscaledDeltaTime();
float RealtimeSinceStartup(); // real time at the moment of the call (the virtual clock when headless)
float FixedTime();            // game time of the latest fixed step
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);  // default 1/50
float FixedUnscaledDeltaTime();
float TimeScale();
void SetTimeScale(float scale);         // negative values are clamped to 0
float MaximumDeltaTime();               // upper bound of one frame's scaled delta (default 1/3 s)
void SetMaximumDeltaTime(float seconds);
int FrameCount();                       // frames begun since start
bool InFixedTimeStep();

}  // namespace engine::Time

namespace engine {

// Writes the clock; used by the application loop and by tests that step time by hand.
struct TimeDriver {
    // Starts a new frame whose real duration was `unscaledDelta` seconds.
    static void BeginFrame(float unscaledDelta);
    // Enters one fixed step (game time advances by the fixed delta) and leaves it again.
    static void BeginFixedStep();
    static void EndFixedStep();
    // How many fixed steps are due this frame (accumulator of scaled time).
    static int FixedStepsDue();
    // Moves the real-time clock without starting a frame (headless "now").
    static void SetRealtime(double seconds);
    // With the real clock on, RealtimeSinceStartup reads the system's steady clock at each call
    // (continuing from the current value); off, it is the virtual clock of headless runs.
    static void UseRealClock(bool on);
    static bool UsesRealClock();
    // Back to the state at start: time 0, frame 0, scale 1, fixed step 1/50.
    static void Reset();
};

}  // namespace engine
