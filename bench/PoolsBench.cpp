// Speed of the object pools: spawning and returning an object of a warm pool of a 20-object
// template (goal: under 2 us each), and a clean-up pass over 2,000 pooled objects (goal: under
// 0.2 ms) in which nothing has expired yet.
#include "core/IPoolable.h"
#include "core/PoolManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class BenchPooled : public engine::Behaviour, public IPoolable {
public:
    int spawned = 0;
    void OnSpawn() override { ++spawned; }
    void OnReturn() override {}
};

class BenchPart : public engine::Behaviour {
public:
    float value = 1;
    static constexpr auto Fields() { return engine::FieldList(engine::Field("value", &BenchPart::value)); }
};

struct World {
    World() {
        engine::Application::Shutdown();
        PoolManager::Shutdown();
        engine::TypeRegistry::Register<BenchPooled>("BenchPooled");
        engine::TypeRegistry::Register<BenchPart>("BenchPart");
        engine::GameObject* holder = engine::GameObject::Create("Pools");
        engine::Object::DontDestroyOnLoad(holder);
        PoolManager::Initialize(holder->transform());
    }
    ~World() {
        PoolManager::Shutdown();
        engine::Application::Shutdown();
    }
};

// A root with the pooled component and 19 descendants in a shallow tree, each with a part.
engine::GameObject* MakeTemplate() {
    engine::GameObject* root = engine::GameObject::Create("Pawn");
    root->AddComponent<BenchPooled>();
    std::vector<engine::Transform*> parents{root->transform()};
    for (int i = 1; i < 20; ++i) {
        engine::GameObject* part = engine::GameObject::Create("Part" + std::to_string(i), parents[(i - 1) / 4]);
        part->AddComponent<BenchPart>();
        parents.push_back(part->transform());
    }
    return root;
}

void BM_SpawnAndReturnOfA20ObjectTemplate(benchmark::State& state) {
    World world;
    engine::GameObject* prefab = MakeTemplate();
    auto* pooledPrefab = prefab->GetComponent<BenchPooled>();
    PoolManager::Return(pooledPrefab, PoolManager::Spawn(pooledPrefab, 1, 1));  // warm
    for (auto _ : state) {
        BenchPooled* object = PoolManager::Spawn(pooledPrefab, 1, 1);
        benchmark::DoNotOptimize(object);
        PoolManager::Return(pooledPrefab, object);
    }
    state.SetItemsProcessed(state.iterations() * 2);  // a spawn and a return each
}
BENCHMARK(BM_SpawnAndReturnOfA20ObjectTemplate);

void BM_CleanPassOver2000PooledObjects(benchmark::State& state) {
    World world;
    // 20 templates with 100 inactive objects each, none of them expired.
    for (int t = 0; t < 20; ++t) {
        engine::GameObject* prefab = engine::GameObject::Create("Template" + std::to_string(t));
        PoolManager::ValidatePool(prefab, 100);
    }
    for (auto _ : state) PoolManager::CleanPools();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_CleanPassOver2000PooledObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
