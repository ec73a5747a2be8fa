// Speed of the asset layer: instantiating a prefab and loading a scene document by address.
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/DocumentWriter.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Compares copying a prepared object tree with building a similar one by hand, and times loading a
// large scene from disk. Three small components supply the data: plain values, a string, a vector
// and references between objects. Each benchmark shuts the engine down, registers these types,
// prepares its objects and cleans up again at the end. The work of destroying or unloading the
// previous result is kept out of the timing.
class Mover : public engine::Behaviour {
public:
    float speed = 1;
    engine::Vector3 direction = engine::Vector3::Forward();
    engine::Ref<engine::Transform> target;
    // Pairs each field's name with a pointer to its member, so a new member needs its own entry to
    // be in this list.
    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("speed", &Mover::speed), engine::Field("direction", &Mover::direction),
                                 engine::Field("target", &Mover::target));
    }
};

// Adds a vector and a reference to another component, so the data is more than flat numbers.
class Health : public engine::Behaviour {
public:
    float current = 100, maximum = 100;
    std::vector<float> resistances{0.1f, 0.2f, 0.3f};
    engine::Ref<Mover> mover;
    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("current", &Health::current), engine::Field("maximum", &Health::maximum),
                                 engine::Field("resistances", &Health::resistances), engine::Field("mover", &Health::mover));
    }
};

class Label : public engine::Behaviour {
public:
    std::string text = "label";
    int priority = 0;
    bool visible = true;
    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("text", &Label::text), engine::Field("priority", &Label::priority),
                                 engine::Field("visible", &Label::visible));
    }
};

// Each benchmark calls this after its opening Shutdown and before it creates any of these
// components.
void RegisterTypes() {
    engine::TypeRegistry::Register<Mover>("BenchMover");
    engine::TypeRegistry::Register<Health>("BenchHealth");
    engine::TypeRegistry::Register<Label>("BenchLabel");
}

// `count` objects in a tree (each object's parent is an earlier one), three components each,
// with references among them.
engine::GameObject* BuildTree(int count) {
    std::vector<engine::GameObject*> objects;
    objects.push_back(engine::GameObject::Create("Root"));
    // The parent index (i - 1) / 3 is always below i, so the parent already exists. Parts 1 to 3
    // hang under the root, part 4 under part 1 and part 49 under part 16, giving up to three
    // children each.
    for (int i = 1; i < count; ++i)
        objects.push_back(engine::GameObject::Create("Part " + std::to_string(i), objects[(i - 1) / 3]->transform()));
    // A second pass is needed because a target may be a later object: with 50 objects, object 0
    // points to 7, while 49 wraps round to (49 + 7) % 50 = 6.
    for (int i = 0; i < count; ++i) {
        auto* mover = objects[i]->AddComponent<Mover>();
        mover->target = objects[(i + 7) % count]->transform();
        objects[i]->AddComponent<Health>()->mover = mover;
        objects[i]->AddComponent<Label>()->text = "part";
    }
    return objects[0];
}

// A 50-object prefab with 150 components, copied and woken (goal: under 50 us).
void BM_InstantiatePrefab50Objects150Components(benchmark::State& state) {
    engine::Application::Shutdown();
    RegisterTypes();
    engine::GameObject* original = BuildTree(50);
    original->SetActive(false);  // a template: the copies are switched on as the original is not
    original->SetActive(true);
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(original);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy is left out of the time, and doing it in every pass keeps the copies
        // from piling up.
        state.PauseTiming();
        engine::Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    // Counts objects, not components, so the reported rate is objects per second.
    state.SetItemsProcessed(state.iterations() * 50);
    engine::Application::Shutdown();
}
BENCHMARK(BM_InstantiatePrefab50Objects150Components)->Unit(benchmark::kMicrosecond);

// For comparison: the same 50 objects and 150 components made by hand, inactive, then woken.
void BM_BuildSameTreeByHand(benchmark::State& state) {
    engine::Application::Shutdown();
    RegisterTypes();
    for (auto _ : state) {
        engine::GameObject* root = engine::GameObject::Create("Root");
        // Switched off before the children and components are added, so that the whole tree is
        // woken together by the SetActive(true) below, inside the timed part.
        root->SetActive(false);
        std::vector<engine::GameObject*> objects{root};
        for (int i = 1; i < 50; ++i) objects.push_back(engine::GameObject::Create("Part", objects[(i - 1) / 3]->transform()));
        for (engine::GameObject* go : objects) {
            // The components keep their default values here; unlike BuildTree, no references or
            // texts are set, which matters when comparing the two figures.
            go->AddComponent<Mover>();
            go->AddComponent<Health>();
            go->AddComponent<Label>();
        }
        root->SetActive(true);
        state.PauseTiming();
        engine::Object::DestroyImmediate(root);
        state.ResumeTiming();
    }
    engine::Application::Shutdown();
}
BENCHMARK(BM_BuildSameTreeByHand)->Unit(benchmark::kMicrosecond);

// A scene document of about 1 MB loaded by address, from the request to the woken scene
// (goal: under 20 ms).
void BM_LoadSceneDocument1MB(benchmark::State& state) {
    engine::Application::Shutdown();
    engine::AssetCatalogue::Shutdown();
    RegisterTypes();
    std::string folder = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so folder holds the real path afterwards; this is why
    // it is a non-const string.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<engine::GameObject*> roots{BuildTree(50)};
    // One tree is written first to estimate how many are needed. At 30,000 bytes a tree, for
    // example, trees would be added until there are 34, an estimated 1,020,000 bytes.
    const std::size_t perTree = engine::DocumentWriter::WriteScene(roots, false).size();
    while (roots.size() * perTree < 1'000'000) roots.push_back(BuildTree(50));
    const std::string text = engine::DocumentWriter::WriteScene(roots, false);
    // The text is complete by now, so the source objects are no longer needed. The pointers in
    // roots must not be followed after this; only its size is read, for the objects counter.
    engine::Application::Shutdown();
    engine::File::WriteAllText(std::filesystem::path(folder) / "Big.json", text, engine::FileSync::Skip);
    // Maps the address "Big" to the scene file, so both files must be written before the content
    // root is set and the load asks for that name.
    engine::File::WriteAllText(std::filesystem::path(folder) / "manifest.json",
                               R"({"assets": {"Big": {"type": "scene", "path": "Big.json"}}})", engine::FileSync::Skip);
    engine::AssetCatalogue::SetContentRoot(folder);
    for (auto _ : state) {
        state.PauseTiming();  // the previous copy goes first: unloading is not measured here
        engine::SceneManager::UnloadAll();
        state.ResumeTiming();
        // The load is finished by running engine frames with a zero time step until it reports
        // done, so the time of those frames is part of the result.
        engine::SceneLoadOperation load = engine::SceneLoader::LoadSceneAsync("Big");
        while (!load.IsDone()) engine::Application::Frame(0.0f);
        if (load.Status() != engine::AsyncStatus::Succeeded) state.SkipWithError("the scene did not load");
    }
    // Uses the length of the document text, so the rate is bytes of scene JSON per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["objects"] = static_cast<double>(roots.size() * 50);
    engine::Application::Shutdown();
    engine::AssetCatalogue::Shutdown();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadSceneDocument1MB)->Unit(benchmark::kMillisecond);

}  // namespace
