// 500 animators, each with a controller of 4 looping states and 3 events per state, advanced by
// one frame. The goal is under 0.5 ms per frame.
//   BM_AnimatorsFrame/1: one-second clips at 60 frames a second (3 events a second each);
//   BM_AnimatorsFrame/0: clips one frame long, so every animator sends all 3 events every frame
//   (1,500 events a frame), the worst case.
// Every 30 frames each animator moves to its next state through an integer parameter.

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Measures the cost of one animation step over many objects, each holding an animator and a
// component that counts the events sent to it. The controller is built once as JSON text, parsed,
// and shared by every animator through a raw pointer. Each pass advances the clock, sometimes
// changes the parameter that drives the transitions, then runs the animation step. The counts are
// added up after the loop and reported per frame, which shows whether the events arrived.
constexpr int ANIMATORS = 500;
constexpr float FRAME = 1.0f / 60.0f;

class Receiver : public engine::Behaviour {
public:
    long long received = 0;
    // Adds 1 for a non-empty string and 0 for an empty one, so the parameter is really read; the
    // controller's events all carry text.
    void CallCustomEvent(const std::string& name) { received += !name.empty(); }
};

std::unique_ptr<engine::AnimatorController> MakeController(float clipLength) {
    std::string states;
    for (int s = 0; s < 4; ++s) {
        if (s) states += ",";
        // Doubled braces are literal JSON braces to fmt; {0} is the state, {1} the clip length and
        // {2} the next state. For s = 3, (3 + 1) % 4 gives 0, so S3 leads back to S0 when Stage
        // equals 0.
        states += fmt::format(
            R"({{"name": "S{0}", "clip": "c{0}", "length": {1}, "loop": true,
                "events": [{{"time": 0.1, "functionName": "CallCustomEvent", "stringParameter": "First"}},
                           {{"time": 0.5, "functionName": "CallCustomEvent", "stringParameter": "Second"}},
                           {{"time": 0.9, "functionName": "CallCustomEvent", "stringParameter": "Third"}}],
                "transitions": [{{"destination": "S{2}",
                                  "conditions": [{{"mode": "Equals", "parameter": "Stage", "threshold": {2}}}]}}]}})",
            s, clipLength, (s + 1) % 4);
    }
    const std::string json = fmt::format(
        R"({{"name": "Bench", "parameters": [{{"name": "Stage", "type": "Int"}}, {{"name": "Hit", "type": "Trigger"}},
                                             {{"name": "Visible", "type": "Bool"}}, {{"name": "SpeedZ", "type": "Float"}}],
             "layers": [{{"name": "Base Layer", "states": [{0}],
                          "anyStateTransitions": [{{"destination": "S0",
                                                    "conditions": [{{"mode": "If", "parameter": "Hit"}}]}}]}}]}})",
        states);
    return engine::AnimatorController::FromJson(json);
}

void BM_AnimatorsFrame(benchmark::State& state) {
    engine::Application::Shutdown();
    // The name must match the functionName in the controller's JSON, as the events refer to the
    // method by that text.
    engine::AnimationEventRegistry::Register<Receiver>("CallCustomEvent", &Receiver::CallCustomEvent);
    const float clipLength = state.range(0) == 1 ? 1.0f : FRAME;
    const auto controller = MakeController(clipLength);
    std::vector<engine::Animator*> animators;
    std::vector<Receiver*> receivers;
    for (int i = 0; i < ANIMATORS; ++i) {
        auto* go = engine::GameObject::Create("Animated");
        auto* animator = go->AddComponent<engine::Animator>();
        // The unique_ptr keeps ownership, so the controller must outlive the animators; it is
        // destroyed only after the Shutdown at the end of this function.
        animator->SetRuntimeAnimatorController(controller.get());
        animators.push_back(animator);
        receivers.push_back(go->AddComponent<Receiver>());
    }
    int frame = 0;
    for (auto _ : state) {
        engine::TimeDriver::BeginFrame(FRAME);
        if (++frame % 30 == 0) {
            // Frame 30 gives 1, frame 60 gives 2, frame 90 gives 3 and frame 120 gives 0. This is
            // the order the transitions expect, so a skipped value would leave the animators
            // waiting in their state.
            const int stage = (frame / 30) % 4;
            for (auto* a : animators) a->SetInteger("Stage", stage);
        }
        engine::AnimationSystem::Step();
    }
    long long received = 0;
    for (auto* r : receivers) received += r->received;
    benchmark::DoNotOptimize(received);
    state.counters["events/frame"] = static_cast<double>(received) / static_cast<double>(state.iterations());
    state.counters["animators"] = static_cast<double>(engine::AnimationSystem::RunningAnimatorCount());
    engine::Application::Shutdown();
}
BENCHMARK(BM_AnimatorsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
