#include "engine/core/Application.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

struct LoopState {
    Event<> input;
    Event<> physics;
    Event<> animation;
    Event<> draw;
    std::int64_t fixedSteps = 0;
    int targetFrameRate = -1;
    bool paused = false;
    bool quit = false;
};

LoopState& L() {
    static LoopState* state = new LoopState();  // outlives every static object
    return *state;
}

}  // namespace

void Application::Frame(float unscaledDelta) {
    LoopState& l = L();
    auto& behaviours = detail::BehaviourRunner::Main();

    TimeDriver::BeginFrame(unscaledDelta);
    l.input.Invoke();

    while (TimeDriver::FixedStepsDue() > 0) {
        behaviours.RunStarts();
        TimeDriver::BeginFixedStep();
        behaviours.RunFixedUpdate();
        l.physics.Invoke();
        RoutineScheduler::Main().ResumeFixed();
        TimeDriver::EndFixedStep();
        ++l.fixedSteps;
    }

    behaviours.RunStarts();
    behaviours.RunUpdate();
    RoutineScheduler::Main().ResumeUpdate();
    l.animation.Invoke();
    behaviours.RunLateUpdate();
    l.draw.Invoke();
    RoutineScheduler::Main().ResumeEndOfFrame();
    Object::ProcessPendingDestroys();
}

int Application::RunHeadless(int frames, float deltaTime) {
    LoopState& l = L();
    l.quit = false;
    int run = 0;
    while (run < frames && !l.quit) {
        Frame(deltaTime);
        ++run;
    }
    return run;
}

int Application::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    LoopState& l = L();
    l.quit = false;
    TimeDriver::UseRealClock(true);
    auto last = Clock::now();
    int run = 0;
    while (!l.quit && (maxFrames <= 0 || run < maxFrames)) {
        if (l.paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            last = Clock::now();
            continue;
        }
        const auto frameStart = Clock::now();
        Frame(std::chrono::duration<float>(frameStart - last).count());
        last = frameStart;
        ++run;
        if (l.targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / l.targetFrameRate);
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
    TimeDriver::UseRealClock(false);
    return run;
}

void Application::Quit() { L().quit = true; }
bool Application::QuitRequested() { return L().quit; }

void Application::SetPaused(bool paused) {
    LoopState& l = L();
    if (l.paused == paused) return;
    l.paused = paused;
    detail::BehaviourRunner::Main().BroadcastApplicationPause(paused);
}

bool Application::IsPaused() { return L().paused; }

int Application::TargetFrameRate() { return L().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { L().targetFrameRate = framesPerSecond; }

std::int64_t Application::FixedStepCount() { return L().fixedSteps; }

Event<>& Application::InputHook() { return L().input; }
Event<>& Application::PhysicsHook() { return L().physics; }
Event<>& Application::AnimationHook() { return L().animation; }
Event<>& Application::DrawHook() { return L().draw; }

void Application::Shutdown() {
    LoopState& l = L();
    SceneManager::UnloadAll();
    Object::ClearPendingDestroys();
    RoutineScheduler::Main().Clear();
    TimeDriver::Reset();
    l.fixedSteps = 0;
    l.paused = false;
    l.quit = false;
}

}  // namespace engine
