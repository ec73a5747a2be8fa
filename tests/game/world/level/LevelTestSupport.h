#pragma once
// Shared pieces of the world tests: a clean engine around each test with the world's types
// registered, and a level element that writes every call it gets into a shared log.

#include "core/assets/AssetManager.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "world/level/LevelElementBehaviour.h"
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
class Recorder : public LevelElementBehaviour {
public:
    std::vector<std::string>* log = nullptr;
    int order = 0;
    std::function<void()> onUpdate;

    int ExecutionOrder() const override { return order; }
    void Initialize(Level* owner) override {
        LevelElementBehaviour::Initialize(owner);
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

    // The engine, the asset system and the render settings as at start.
    static void CleanAssetsAndLooks() {
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        engine::AssetCatalogue::Shutdown();
        engine::RenderSettings::Reset();
        engine::Shader::ResetGlobals();
    }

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
