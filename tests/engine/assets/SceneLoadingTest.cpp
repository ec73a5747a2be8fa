// The test content under content/ loaded by address: a scene whose components refer to each
// other, to a data asset and to a prefab; the prefab instantiated under a parent; single-mode
// reloads with a kept object; additive loads with held activation awaited from a routine.
#include "AssetFixture.h"

#include "engine/render/Sprite.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;
using assettest::AssetTest;
using assettest::Marker;
using assettest::Spinner;
using assettest::ToolData;

namespace {

class SceneLoadingTest : public AssetTest {
protected:
    // Runs frames until the load is done, and gives null if that never happens within RunUntil's
    // bound. Tests assert the result before they use it.
    static Scene* LoadTestScene(LoadSceneMode mode = LoadSceneMode::Single) {
        SceneLoadOperation load = SceneLoader::LoadSceneAsync("TestScene", mode);
        if (!RunUntil([&] { return load.IsDone(); })) return nullptr;
        return load.GetScene();
    }

    // Looks at root objects only, so a child such as the spawner's pivot is not found by name. The
    // first match wins, and null means there is none.
    static GameObject* Root(Scene* scene, const std::string& name) {
        for (GameObject* go : scene->GetRootGameObjects())
            if (go->name == name) return go;
        return nullptr;
    }
};

TEST_F(SceneLoadingTest, ASceneDocumentLoadsByAddressWithItsReferences) {
    SceneLoadOperation load = SceneLoader::LoadSceneAsync("TestScene");
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(load.Progress(), 0.0f);
    // The load takes two frames. After the first the document is ready and progress stands at 0.9,
    // but no scene can be found by name yet. The second frame builds and activates it.
    Step();
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(load.Progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetSceneByName("TestScene"), nullptr);
    Step();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(load.Progress(), 1.0f);

    Scene* scene = load.GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "TestScene");
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
    // The inactive root counts as well, so Dormant is one of the three.
    ASSERT_EQ(scene->RootCount(), 3);

    GameObject* spawner = Root(scene, "Spawner");
    GameObject* target = Root(scene, "Target");
    GameObject* dormant = Root(scene, "Dormant");
    ASSERT_TRUE(spawner && target && dormant);
    EXPECT_EQ(spawner->transform()->Position(), (Vector3{0, 1, 0}));
    EXPECT_EQ(target->Layer(), 8);
    EXPECT_EQ(target->tag, "Finish");
    EXPECT_NE(target->GetComponent<Marker>(), nullptr);

    GameObject* pivot = spawner->transform()->GetChild(0)->gameObject();
    auto* s = spawner->GetComponent<Spinner>();
    auto* ps = pivot->GetComponent<Spinner>();
    ASSERT_TRUE(s && ps);
    EXPECT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "spawner");
    EXPECT_EQ(s->mood, assettest::Mood::Angry);
    EXPECT_EQ(s->tint.g, 0.5f);
    EXPECT_FLOAT_EQ(s->curve.Evaluate(0.5f), 0.5f);
    EXPECT_TRUE(s->pivot == pivot->transform());
    // The two spinners refer to each other, and one sits on a child of the other's object. Such a
    // cycle can only be resolved once both components exist.
    EXPECT_TRUE(s->partner == ps);
    EXPECT_TRUE(ps->partner == s);
    EXPECT_TRUE(s->target == target);
    ASSERT_EQ(s->route.size(), 1u);
    EXPECT_TRUE(s->route[0].anchor == pivot->transform());
    EXPECT_FALSE(ps->Enabled());

    // The data asset and the prefab named by address.
    ASSERT_TRUE(s->tool);
    EXPECT_EQ(s->tool->name, "Axe");
    EXPECT_EQ(s->tool->level, 2);
    EXPECT_EQ(s->tool->damage, (std::vector<float>{1.5f, 3.0f}));
    ASSERT_TRUE(s->prefab);
    EXPECT_EQ(s->prefab->name, "Crate");
    EXPECT_EQ(AssetCatalogue::AddressOf(s->prefab.Get()), "TestPrefab");
    EXPECT_FALSE(s->prefab->ActiveInHierarchy());  // a template never runs
    EXPECT_EQ(s->prefab->GetComponent<Spinner>()->awakeCount, 0);
    EXPECT_TRUE(s->prefab->GetComponent<Spinner>()->tool == s->tool.Get());  // one asset per address

    // Awake saw every field; the scene was made at the start of the frame, so Start ran before
    // that frame's update; an inactive root stays asleep.
    EXPECT_EQ(s->awakeCount, 1);
    EXPECT_EQ(s->speedAtAwake, 2.5f);
    // Seen from inside Awake, the partner was already set, so references are resolved before any
    // object of the scene wakes.
    EXPECT_EQ(s->partnerAtAwake, ps);
    EXPECT_EQ(s->startCount, 1);
    EXPECT_EQ(ps->startCount, 0);  // disabled
    EXPECT_FALSE(dormant->ActiveSelf());
    EXPECT_EQ(dormant->GetComponent<Spinner>()->awakeCount, 0);
}

TEST_F(SceneLoadingTest, APrefabInstantiatesUnderAParentWithReferencesRemapped) {
    Scene* scene = LoadTestScene();
    ASSERT_NE(scene, nullptr);
    auto* spawner = Root(scene, "Spawner")->GetComponent<Spinner>();
    GameObject* prefab = spawner->prefab.Get();
    ASSERT_NE(prefab, nullptr);

    Transform* parent = Root(scene, "Target")->transform();
    GameObject* crate = Instantiate(prefab, parent);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name, "Crate(Clone)");
    EXPECT_EQ(crate->transform()->Parent(), parent);
    // The copy goes into its parent's scene.
    EXPECT_EQ(crate->scene(), scene);
    GameObject* lid = crate->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(lid->transform()->LocalPosition(), (Vector3{0, 0.5f, 0}));

    auto* s = crate->GetComponent<Spinner>();
    auto* ls = lid->GetComponent<Spinner>();
    ASSERT_TRUE(s && ls);
    EXPECT_EQ(s->speed, 4);
    // References that pointed inside the prefab now point at the matching objects of the copy.
    // This covers components, transforms and list entries, including the entry that names the root
    // itself.
    EXPECT_TRUE(s->pivot == lid->transform());
    EXPECT_TRUE(s->partner == ls);
    EXPECT_TRUE(ls->partner == s);
    ASSERT_EQ(s->targets.size(), 2u);
    EXPECT_TRUE(s->targets[0] == lid);
    EXPECT_TRUE(s->targets[1] == crate);
    EXPECT_TRUE(s->tool == spawner->tool);  // an asset outside the copy: kept
    EXPECT_EQ(s->awakeCount, 1);
    // The remapping is finished before Awake runs. Otherwise the copy would have seen the
    // template's lid, or nothing, as its partner.
    EXPECT_EQ(s->partnerAtAwake, ls);

    // The template is untouched and still refers to itself.
    auto* template_ = prefab->GetComponent<Spinner>();
    EXPECT_TRUE(template_->partner == prefab->transform()->GetChild(0)->gameObject()->GetComponent<Spinner>());
    EXPECT_EQ(template_->awakeCount, 0);

    // Typed handles give the root's component; the copy survives the template's release.
    auto handle = AssetCatalogue::LoadAssetNow<Spinner>("TestPrefab");
    // The same component as the one reached through the scene's reference, so asking by component
    // type makes no second template.
    EXPECT_EQ(handle.Result(), template_);
    AssetCatalogue::Release(handle);
}

class Keeper : public Behaviour {
public:
    // Shared by all keepers and owned by the test, which points it at a local vector. While it is
    // null the callbacks record nothing.
    static inline std::vector<std::string>* events = nullptr;
    std::string label;

protected:
    void Awake() override {
        if (events) events->push_back(label + ".Awake");
    }
    void OnDestroy() override {
        // The scene count at the moment of destruction tells whether the new scene already existed
        // when the old one was torn down.
        if (events) events->push_back(label + ".OnDestroy with scenes: " + std::to_string(SceneManager::SceneCount()));
    }
};

TEST_F(SceneLoadingTest, ASingleModeReloadReplacesTheSceneWhileAKeptObjectSurvives) {
    std::vector<std::string> events;
    Keeper::events = &events;
    Scene* first = LoadTestScene();
    ASSERT_NE(first, nullptr);
    // Refs turn false once their object is destroyed, so they can be tested after the reload, when
    // a raw pointer would dangle.
    Ref<GameObject> oldSpawner(Root(first, "Spawner"));
    Ref<ToolData> tool = oldSpawner->GetComponent<Spinner>()->tool;

    GameObject* keptObject = GameObject::Create("Kept");
    keptObject->AddComponent<Keeper>()->label = "Kept";
    Object::DontDestroyOnLoad(keptObject);
    Ref<GameObject> kept(keptObject);
    // Created in the active scene without being kept, so it has to go when that scene is replaced.
    GameObject* extra = GameObject::Create("Extra");
    extra->AddComponent<Keeper>()->label = "Extra";
    // Drops what setup recorded, such as the Awake calls, so the list holds only what the reload
    // caused.
    events.clear();

    SceneLoadOperation reload = SceneLoader::LoadSceneAsync("TestScene", LoadSceneMode::Single);
    ASSERT_TRUE(RunUntil([&] { return reload.IsDone(); }));
    ASSERT_EQ(reload.Status(), AsyncStatus::Succeeded);
    Scene* second = reload.GetScene();
    ASSERT_NE(second, nullptr);

    EXPECT_FALSE(oldSpawner);
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept->scene(), SceneManager::KeptScene());
    // The kept scene is not included in the count, although it holds an object here.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), second);
    EXPECT_NE(Root(second, "Spawner"), nullptr);
    EXPECT_EQ(Root(second, "Extra"), nullptr);
    // The old scene went before the new one was made; the kept object saw nothing.
    ASSERT_FALSE(events.empty());
    // A count of 1 is the old scene alone; had the new one been made first, it would read 2. A
    // single entry also shows that the kept object was neither woken again nor destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"Extra.OnDestroy with scenes: 1"}));
    // The old scene's assets were let go with it; the new scene loaded its own.
    EXPECT_FALSE(tool);
    EXPECT_TRUE(Root(second, "Spawner")->GetComponent<Spinner>()->tool);
    // The kept object is still alive here, and its later OnDestroy would otherwise write to a
    // vector that has gone out of scope.
    Keeper::events = nullptr;
}

// Drives a loading-screen sequence from a routine and notes what it sees at each stage. It unloads
// the scene it was created in, so its object must be marked to survive that.
class Boot : public Behaviour {
public:
    std::vector<std::string> seen;
    Scene* first = nullptr;
    SceneLoadOperation load;

    static Routine Sequence(Boot* self) {
        self->load = SceneLoader::LoadSceneAsync("TestScene", LoadSceneMode::Additive, false);
        // A load that may not activate stops at 0.9, so waiting for IsDone here would never end.
        co_await WaitUntil{[self] { return self->load.Progress() >= 0.9f; }};
        self->seen.push_back(SceneManager::GetSceneByName("TestScene") ? "visible while held" : "held");
        self->load.SetAllowSceneActivation(true);
        co_await self->load;
        // An additive load leaves the active scene as it was.
        self->seen.push_back(SceneManager::GetActiveScene() == self->first ? "activated, first still active" : "activated");
        // With the active scene gone, the loaded one takes its place, which the next line records.
        // Any other outcome is noted as "?" and fails the comparison in the test.
        co_await SceneLoader::UnloadSceneAsync(self->first);
        self->seen.push_back(SceneManager::GetActiveScene() == self->load.GetScene() ? "first unloaded" : "?");
    }

protected:
    void Start() override { StartCoroutine(Sequence(this)); }
};

TEST_F(SceneLoadingTest, AnAdditiveLoadHeldUntilReleasedIsAwaitedFromARoutine) {
    Scene* first = SceneManager::CreateScene("Loading");
    // Makes the objects created next belong to "Loading", so they would go with it when the
    // routine unloads it.
    SceneManager::SetActiveScene(first);
    GameObject* bootObject = GameObject::Create("Boot");
    // Without this the unload of "Loading" would destroy the object together with the routine that
    // is waiting for it.
    Object::DontDestroyOnLoad(bootObject);
    Boot* boot = bootObject->AddComponent<Boot>();
    boot->first = first;
    GameObject::Create("Loading screen");

    ASSERT_TRUE(RunUntil([&] { return boot->seen.size() == 3; }));
    EXPECT_EQ(boot->seen, (std::vector<std::string>{"held", "activated, first still active", "first unloaded"}));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->Name(), "TestScene");

    // Held for frames on end, the load stays at 0.9 and builds nothing.
    SceneLoadOperation held = SceneLoader::LoadSceneAsync("TestScene", LoadSceneMode::Single, false);
    Step(5);
    EXPECT_FALSE(held.IsDone());
    EXPECT_EQ(held.Progress(), 0.9f);
    // Single mode does not take the old scene away while the load is held; the replacement waits
    // for activation.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneLoadingTest, UnloadingASceneReleasesTheAssetsItsDocumentNamed) {
    Scene* scene = LoadTestScene();
    ASSERT_NE(scene, nullptr);
    Ref<GameObject> prefab = Root(scene, "Spawner")->GetComponent<Spinner>()->prefab;
    Ref<ToolData> tool = Root(scene, "Spawner")->GetComponent<Spinner>()->tool;
    // The prefab and the data asset. The prefab names the same data asset, which counts once, and
    // the scene document is not counted.
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 2u);

    // Leaves another scene loaded once the first is gone.
    SceneManager::CreateScene("Other");
    AsyncOperation unload = SceneLoader::UnloadSceneAsync(scene);
    ASSERT_TRUE(RunUntil([&] { return unload.IsDone(); }));
    EXPECT_EQ(unload.Status(), AsyncStatus::Succeeded);
    EXPECT_FALSE(prefab);
    EXPECT_FALSE(tool);
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);

    LogCapture log;
    // The same pointer no longer names a loaded scene. The operation has already failed when it is
    // returned, so no frame is needed before reading its status.
    EXPECT_EQ(SceneLoader::UnloadSceneAsync(scene).Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("UnloadSceneAsync needs a loaded scene", LogType::Error));
}

TEST_F(SceneLoadingTest, LoadsOfWhatIsNoSceneFailAndLog) {
    LogCapture log;
    // An unknown address, the address of an asset that is not a scene, and a file path where an
    // address is expected. The logged message carries the address, so each failure is matched to
    // its own load.
    for (const char* address : {"NoSuchScene", "TestPrefab", "test/TestScene.json"}) {
        SceneLoadOperation load = SceneLoader::LoadSceneAsync(address);
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }));
        EXPECT_EQ(load.Status(), AsyncStatus::Failed) << address;
        EXPECT_TRUE(log.Contains(std::string("The scene at the address '") + address + "' failed to load", LogType::Error));
    }
    // The failed loads left nothing behind, not even an empty scene.
    EXPECT_EQ(SceneManager::SceneCount(), 0);

    // A second additive copy of a loaded scene's name is refused.
    ASSERT_NE(LoadTestScene(), nullptr);
    SceneLoadOperation twin = SceneLoader::LoadSceneAsync("TestScene", LoadSceneMode::Additive);
    ASSERT_TRUE(RunUntil([&] { return twin.IsDone(); }));
    EXPECT_EQ(twin.Status(), AsyncStatus::Failed);
    // The refusal leaves the scene that is already loaded in place.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

// Runs a test's own code in the middle of an object's destruction; with no function set it does
// nothing.
class RunsOnDestroy : public Behaviour {
public:
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

TEST_F(SceneLoadingTest, ASingleModeLoadGoesOnWhenAScenesUnloadIsRefused) {
    Scene* busy = SceneManager::CreateScene("Busy");
    SceneManager::SetActiveScene(busy);
    GameObject* dying = GameObject::Create("Dying");
    auto* hook = dying->AddComponent<RunsOnDestroy>();
    SceneLoadOperation load = SceneLoader::LoadSceneAsync("TestScene", LoadSceneMode::Single, false);
    // One frame brings the held load to 0.9, so only activation remains and can be triggered at a
    // chosen moment.
    Step();
    ASSERT_EQ(load.Progress(), 0.9f);

    // The load activates while an object of "Busy" is being destroyed, so "Busy" refuses to unload.
    LogCapture log;
    // Running the completion stage by hand makes the activation happen inside OnDestroy. Only
    // allowing it would leave the work to a later frame, when "Busy" would no longer be in the
    // middle of a destruction.
    hook->onDestroy = [&] {
        load.SetAllowSceneActivation(true);
        Application::RunStage(FrameStage::AsyncCompletions);
    };
    Object::DestroyImmediate(dying);
    // DestroyImmediate calls the hook before it returns, so the load is done without another
    // frame.
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Status(), AsyncStatus::Succeeded);
    EXPECT_TRUE(log.Contains("The scene 'Busy' could not be unloaded for the single-mode load of 'TestScene'", LogType::Error));
    // The refused scene stays loaded beside the new one, so a single-mode load can end with two
    // scenes, of which the new one is active.
    EXPECT_EQ(SceneManager::GetSceneByName("Busy"), busy);
    EXPECT_EQ(SceneManager::GetActiveScene(), load.GetScene());
}

}  // namespace
