/*
 * Keeps one shared Clock that the Time functions read and TimeDriver advances. BeginFrame adds
 * scaled time to an accumulator, FixedStepsDue counts the whole steps in it without taking them,
 * and BeginFixedStep takes one out. EndFixedStep must follow, or Time and DeltaTime go on giving
 * fixed-step values.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// Totals are doubles so that small deltas still register after a long run; the getters narrow them
// to float.
struct Clock {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    double frameStartTime = 0;  // scaled time at the start of this frame
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 50.0f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double accumulator = 0;
    int frameCount = 0;
    bool inFixedStep = false;
    bool realClock = false;
    std::chrono::steady_clock::time_point realOrigin{};  // steady time at realtime 0
};

Clock& C() {
    static Clock clock;
    return clock;
}

}  // namespace

namespace Time {
float Time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float DeltaTime() { return C().inFixedStep ? C().fixedDeltaTime * (C().timeScale > 0 ? 1.0f : 0.0f) : C().deltaTime; }
float UnscaledTime() { return static_cast<float>(C().unscaledTime); }
float UnscaledDeltaTime() { return C().unscaledDeltaTime; }
float RealtimeSinceStartup() {
    Clock& c = C();
    if (c.realClock)
        c.realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - c.realOrigin).count();
    return static_cast<float>(c.realtime);
}
float FixedTime() { return static_cast<float>(C().fixedTime); }
float FixedDeltaTime() { return C().fixedDeltaTime; }
// The floor keeps the step above zero, as FixedStepsDue divides by it.
void SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(seconds, 1e-4f); }
// Unscaled seconds per step: 0.02 at scale 0.5 gives 0.04. Scale 0 gives 0 instead of a division
// by zero.
float FixedUnscaledDeltaTime() { return C().timeScale > 0 ? C().fixedDeltaTime / C().timeScale : 0.0f; }
float TimeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = std::max(scale, 0.0f); }
float MaximumDeltaTime() { return C().maximumDeltaTime; }
void SetMaximumDeltaTime(float seconds) { C().maximumDeltaTime = std::max(seconds, 1e-4f); }
int FrameCount() { return C().frameCount; }
bool InFixedTimeStep() { return C().inFixedStep; }
}  // namespace Time

void TimeDriver::BeginFrame(float unscaledDelta) {
    Clock& c = C();
    unscaledDelta = std::max(unscaledDelta, 0.0f);
    c.frameCount++;
    c.unscaledDeltaTime = unscaledDelta;
    c.unscaledTime += unscaledDelta;
    c.realtime = std::max(c.realtime, c.unscaledTime);
    // Capped before scaling, which bounds the fixed steps a stall can add: 1 s with a cap of 1/3
    // and scale 2 gives 2/3 s here, while unscaledTime takes the full second.
    c.deltaTime = std::min(unscaledDelta, c.maximumDeltaTime) * c.timeScale;
    c.frameStartTime = c.time;
    c.time += c.deltaTime;
    c.accumulator += c.deltaTime;
}

int TimeDriver::FixedStepsDue() {
    Clock& c = C();
    if (c.timeScale <= 0) return 0;
    // A small tolerance keeps a frame of exactly one fixed step from losing it to rounding.
    const double step = c.fixedDeltaTime;
    // With 0.05 accumulated and a step of 0.02 this gives 2, and 0.01 is left for the next frame
    // once both have run.
    int due = static_cast<int>((c.accumulator + step * 1e-5) / step);
    return std::max(due, 0);
}

void TimeDriver::BeginFixedStep() {
    Clock& c = C();
    c.inFixedStep = true;
    c.fixedTime += c.fixedDeltaTime;
    c.accumulator -= c.fixedDeltaTime;
}

void TimeDriver::EndFixedStep() { C().inFixedStep = false; }

void TimeDriver::SetRealtime(double seconds) { C().realtime = seconds; }

void TimeDriver::UseRealClock(bool on) {
    Clock& c = C();
    if (on == c.realClock) return;
    // The origin is set back by the time already counted: at realtime 12 it lies 12 s ago, so
    // readings go on from 12.
    if (on)
        c.realOrigin = std::chrono::steady_clock::now() -
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(c.realtime));
    else
        Time::RealtimeSinceStartup();  // keep the latest reading
    c.realClock = on;
}

bool TimeDriver::UsesRealClock() { return C().realClock; }

void TimeDriver::Reset() { C() = Clock{}; }

}  // namespace engine
