#pragma once
// Shared pieces of the world tests: a clean engine around each test with the world's types
// registered, a level element that writes every call it gets into a shared log, an asset manager
// whose player template is a test type, and the level's elements of one type.

#include "core/assets/AssetManager.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/level/WorldTypes.h"
#include "world/pawns/PawnData.h"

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

// Makes the asset manager of the test: its asset data has a fresh player record and a player
// template, an inactive object carrying a P (a Recorder) of pawn order. Returns the asset data.
template <class P>
AssetData* InstallPlayerTemplate(const char* typeName) {
    engine::TypeRegistry::Register<P>(typeName);
    auto* assets = engine::DataAsset::CreateInstance<AssetData>();
    assets->playerData = engine::DataAsset::CreateInstance<PawnData>();
    engine::GameObject* playerTemplate = engine::GameObject::Create("PlayerTemplate");
    playerTemplate->SetActive(false);
    playerTemplate->AddComponent<P>()->order = 1;
    assets->playerPrefab = playerTemplate;
    engine::GameObject* manager = engine::GameObject::Create("AssetManager");
    manager->SetActive(false);
    manager->AddComponent<AssetManager>()->assetData = assets;
    manager->SetActive(true);
    return assets;
}

// The components of type T on the level's element objects, in list order.
template <class T>
std::vector<T*> ElementsOf(const Level& level) {
    std::vector<T*> found;
    for (const auto& object : level.LevelElementObjects())
        if (object)
            if (T* component = object->GetComponent<T>()) found.push_back(component);
    return found;
}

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
