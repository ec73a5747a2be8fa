#pragma once
// Shared pieces of the animation tests: a clean engine per test, frames on the virtual clock, and
// a component that records the animation events it receives.

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace animtest {

// Receives "Log" events: writes their string parameter and the state time it saw.
class EventLog : public engine::Behaviour {
public:
    std::vector<std::string> got;
    std::function<void(const std::string&)> onEvent;

    void Log(const std::string& what) {
        got.push_back(what);
        if (onEvent) onEvent(what);
    }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        engine::AnimationEventRegistry::Register<EventLog>("Log", &EventLog::Log);
    }
    void TearDown() override {
        engine::Time::SetMaximumDeltaTime(1.0f / 3.0f);
        engine::Application::Shutdown();
    }

    static std::unique_ptr<engine::AnimatorController> Load(std::string_view json) {
        auto controller = engine::AnimatorController::FromJson(json);
        EXPECT_TRUE(controller);
        return controller;
    }

    // One frame of `dt` seconds through the frame loop.
    static void Frame(float dt = 0.1f, int frames = 1) {
        if (dt > engine::Time::MaximumDeltaTime()) engine::Time::SetMaximumDeltaTime(dt);
        engine::Application::RunHeadless(frames, dt);
    }

    // An object with an animator running the controller and an event log.
    struct Rig {
        engine::GameObject* go;
        engine::Animator* animator;
        EventLog* log;
    };
    static Rig MakeRig(engine::AnimatorController* controller, std::string name = "Rig") {
        Rig rig;
        rig.go = engine::GameObject::Create(std::move(name));
        rig.animator = rig.go->AddComponent<engine::Animator>();
        rig.animator->SetRuntimeAnimatorController(controller);
        rig.log = rig.go->AddComponent<EventLog>();
        return rig;
    }
};

// A refinery-like controller: Idle <-> Refine on the bool Working; Hit from any state on a
// trigger, back to Idle at its end; a second layer with a marker that fades out.
inline constexpr std::string_view REFINERY = R"({
  "parameters": [
    {"name": "Working", "type": "Bool"},
    {"name": "Hit", "type": "Trigger"},
    {"name": "Stage", "type": "Int", "defaultInt": 2},
    {"name": "SpeedZ", "type": "Float", "defaultFloat": 0.5},
    {"name": "Hide", "type": "Trigger"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "idle", "length": 1, "loop": true,
        "transitions": [{"destination": "Refine", "conditions": [{"mode": "If", "parameter": "Working"}]}]},
       {"name": "Refine", "clip": "refine", "length": 2, "loop": true,
        "events": [{"time": 0.75, "functionName": "Log", "stringParameter": "B"},
                   {"time": 0.25, "functionName": "Log", "stringParameter": "A"}],
        "transitions": [{"destination": "Idle", "conditions": [{"mode": "IfNot", "parameter": "Working"}]}]},
       {"name": "Hit", "clip": "hit", "length": 0.5,
        "events": [{"time": 1, "functionName": "Log", "stringParameter": "FinishAction"}],
        "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.2}]}
     ],
     "anyStateTransitions": [{"destination": "Hit", "conditions": [{"mode": "If", "parameter": "Hit"}]}]},
    {"name": "Marker", "defaultState": "Visible",
     "states": [
       {"name": "Visible", "clip": "shown", "length": 1, "loop": true,
        "transitions": [{"destination": "Invisible", "duration": 0.3,
                         "conditions": [{"mode": "If", "parameter": "Hide"}]}]},
       {"name": "Invisible", "clip": "hidden", "length": 0.5,
        "events": [{"time": 0, "functionName": "Log", "stringParameter": "Hidden"}]}
     ]}
  ]
})";

}  // namespace animtest
