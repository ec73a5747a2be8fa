#pragma once
// Shared pieces of the world tests: a clean engine around each test with the world's types
// registered, and a level element that writes every call it gets into a shared log.

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "world/level/ILevelElement.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/level/WorldTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace worldtest {

// An element of either order that logs "<name>.<call>" for each call and may run an action in
// its update.
class Recorder : public engine::Behaviour, public ILevelElement {
public:
    std::vector<std::string>* log = nullptr;
    int order = 0;
    std::function<void()> onUpdate;
    Level* level = nullptr;
    bool initialized = false;

    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return order; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnEnable() override {
        if (initialized) level->ToggleLevelElement(this, true);
    }
    void OnDisable() override {
        if (initialized) level->ToggleLevelElement(this, false);
    }
    void Initialize(Level* owner) override {
        level = owner;
        initialized = true;
        Write("I");
    }
    void OnUpdate(float) override {
        Write("U");
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate(float) override { Write("L"); }
    void OnFixedUpdate(float) override { Write("F"); }

private:
    void Write(const char* call) {
        if (log) log->push_back(name + "." + call);
    }
};

class WorldTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.125f;  // exact in binary; one fixed step per frame

    void SetUp() override {
        engine::Application::Shutdown();
        WorldServices::ClearHooks();
        WorldServices::SpawnPointIndex() = -1;
        RegisterWorldTypes();
        engine::Time::SetFixedDeltaTime(DT);
    }
    void TearDown() override {
        engine::Application::Shutdown();
        WorldServices::ClearHooks();
    }

    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, DT); }

    Recorder* MakeRecorder(const std::string& objectName, int order, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(objectName, parent);
        auto* recorder = go->AddComponent<Recorder>();
        recorder->log = &log;
        recorder->order = order;
        return recorder;
    }

    std::vector<std::string> log;
};

}  // namespace worldtest
