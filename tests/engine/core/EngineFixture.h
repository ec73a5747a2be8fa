#pragma once
// Shared test fixture for the object model: a clean world before and after each test, and a
// behaviour that records its callbacks.

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        log.clear();
    }
    void TearDown() override { engine::Application::Shutdown(); }

    // One frame of exactly one fixed step (the default fixed step is 1/50 s).
    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, 0.02f); }

public:
    static inline std::vector<std::string> log;
};

// Writes "<name>.<callback>" into the fixture's log; optional actions run inside callbacks.
class Recorder : public engine::Behaviour {
public:
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    std::string label;  // written instead of the object's name when set
    bool recordUpdates = true;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void FixedUpdate() override {
        if (recordUpdates) Record("FixedUpdate", nullptr);
    }
    void Update() override {
        if (recordUpdates) Record("Update", onUpdate);
        else if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (recordUpdates) Record("LateUpdate", nullptr);
    }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume", nullptr); }

private:
    void Record(const char* what, const std::function<void()>& action) {
        EngineTest::log.push_back((label.empty() ? gameObject()->name : label) + "." + what);
        if (action) action();
    }
};

}  // namespace enginetest
