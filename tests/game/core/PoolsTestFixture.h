#pragma once
// Fixture of the asset manager, pool, trash and effect tests: a clean engine and asset system
// around each test, the game's and the tests' types registered, the repository's content folder,
// and the test game scene (an asset manager, a game manager with its trash and effect holders, a
// stage and an inactive scene effect), loaded on demand as the game scene is at boot.

#include "core/EffectManager.h"
#include "core/EventManager.h"
#include "core/IPoolable.h"
#include "core/PoolManager.h"
#include "core/TrashManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/GameDataTypes.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

// The asset manager's field code is made in its own source.
extern template struct engine::TypeFields<AssetManager>;

namespace poolstest {

// A pooled object that counts its pool callbacks. While it is out it may be given a reference
// into the scene, which OnReturn clears (as the game's pooled objects do).
class PoolProbe : public engine::Behaviour, public IPoolable {
public:
    int spawns = 0;
    int returns = 0;
    engine::Ref<engine::GameObject> sceneObject;
    std::function<void()> onReturn;

    void OnSpawn() override { ++spawns; }
    void OnReturn() override {
        ++returns;
        sceneObject = nullptr;
        if (onReturn) onReturn();
    }
};

// Stands in for the game manager, which hosts the effect routines.
class EffectHost : public engine::Behaviour {};

class PoolsTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.125f;  // exact in binary

    void SetUp() override {
        Clean();
        RegisterGameDataTypes();
        engine::TypeRegistry::Register<AssetManager>("AssetManager");
        engine::TypeRegistry::Register<PoolProbe>("PoolProbe");
        engine::TypeRegistry::Register<EffectHost>("EffectHost");
        engine::TypeRegistry::Register<engine::ParticleSystem>("ParticleSystem");
        engine::AssetCatalogue::SetContentRoot(QV_CONTENT_DIR);
        EventManager::Initialize();
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        engine::AssetCatalogue::Shutdown();
        TrashManager::Initialize(nullptr);
        EffectManager::Initialize(nullptr, nullptr);
    }

    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, DT); }

    // Loads the test game scene as the only scene, then hands the game manager's holders to the
    // trash and effect managers as the boot does. False when the load failed.
    static bool LoadGameScene() {
        auto load = engine::SceneLoader::LoadSceneAsync("PoolTestGameScene", engine::LoadSceneMode::Single);
        for (int i = 0; i < 10 && !load.IsDone(); ++i) Step();
        if (load.Status() != engine::AsyncStatus::Succeeded) return false;
        engine::GameObject* gameManager = Find("GameManager");
        TrashManager::Initialize(Find("Trash")->transform());
        EffectManager::Initialize(gameManager->GetComponent<EffectHost>(), Find("Effects")->transform());
        return true;
    }

    // An object of the loaded scenes (the kept one included) by name, searched depth first.
    static engine::GameObject* Find(std::string_view name) {
        for (int i = -1; i < engine::SceneManager::SceneCount(); ++i) {
            engine::Scene* scene = i < 0 ? engine::SceneManager::KeptScene() : engine::SceneManager::GetSceneAt(i);
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (engine::GameObject* found = FindUnder(root, name)) return found;
        }
        return nullptr;
    }

    static engine::GameObject* FindUnder(engine::GameObject* object, std::string_view name) {
        if (object->name == name) return object;
        engine::Transform* transform = object->transform();
        for (int i = 0; i < transform->ChildCount(); ++i)
            if (engine::GameObject* found = FindUnder(transform->GetChild(i)->gameObject(), name)) return found;
        return nullptr;
    }
};

}  // namespace poolstest
