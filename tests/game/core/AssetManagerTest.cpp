// The asset manager: one manager for the whole process, its catalogues initialised once, loads
// by address sharing one handle per location, releases, unknown addresses, and spawning.
#include "PoolsTestFixture.h"

#include "engine/core/Debug.h"
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace poolstest {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using engine::Ref;

// Counts entries of any log type whose message contains the text, to prove that something was
// logged exactly once, which Contains can't show.
int CountLogged(const LogCapture& log, std::string_view text) {
    return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                          [&](const engine::LogEntry& e) { return e.message.find(text) != std::string::npos; }));
}

int CountManagers() {
    int count = 0;
    // Index -1 stands for the kept scene, which the numbered scenes don't include and where the
    // surviving manager lives. Leaving it out would miss that manager.
    for (int i = -1; i < engine::SceneManager::SceneCount(); ++i) {
        engine::Scene* scene = i < 0 ? engine::SceneManager::KeptScene() : engine::SceneManager::GetSceneAt(i);
        for (GameObject* root : scene->GetRootGameObjects()) count += static_cast<int>(root->GetComponentsInChildren<AssetManager>(true).size());
    }
    return count;
}

class AssetManagerTest : public PoolsTest {};

TEST_F(AssetManagerTest, TheFirstManagerLivesAcrossReloadsAndASecondOneDestroysItself) {
    // Has to be set before the scene loads, because the manager reads it during the load: the one
    // row is already expected below without a frame in between.
    AssetManager::RemoteConfig().remoteToolStatsData = R"({"remoteToolStatsData": [{"k": "PoolAxe"}]})";
    ASSERT_TRUE(LoadGameScene());
    // A Ref turns false once its object is destroyed, so testing it again after the reload shows
    // whether the object survived.
    Ref<AssetManager> first(AssetManager::I());
    ASSERT_TRUE(first);
    Ref<AssetData> assets(first->Assets());
    ASSERT_TRUE(assets);
    ASSERT_TRUE(first->LevelAssetsData());
    EXPECT_EQ(assets->RemoteToolStatsDocument().remoteToolStatsData.size(), 1u);
    EXPECT_EQ(PoolManager::PoolHolder(), first->transform());
    EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::KeptScene());

    // The reloaded scene names the same catalogues; its manager must not read them again.
    AssetManager::RemoteConfig().remoteToolStatsData = R"({"remoteToolStatsData": [{"k": "PoolAxe"}, {"k": "Other"}]})";
    // The document now has two rows, so a second read would show up below as a size of 2 instead
    // of 1.
    ASSERT_TRUE(LoadGameScene());
    // The managers are counted after a frame, by which time the second one must have gone.
    Step();
    EXPECT_EQ(AssetManager::I(), first.Get());
    EXPECT_EQ(CountManagers(), 1);
    // The catalogues outlive the scene document that named them.
    ASSERT_TRUE(assets);
    EXPECT_EQ(first->Assets(), assets.Get());
    EXPECT_EQ(assets->RemoteToolStatsDocument().remoteToolStatsData.size(), 1u);
    EXPECT_NE(assets->GetToolData("PoolAxe"), nullptr);
    EXPECT_EQ(PoolManager::PoolHolder(), first->transform());
}

TEST_F(AssetManagerTest, InitializeStartsTheAssetSystemOnceThenOnlyRaisesTheReadyEvent) {
    // Must exist before the component is added, since a manager with no catalogues assigned logs
    // its first error from within AddComponent.
    LogCapture log;
    GameObject* holder = GameObject::Create("AssetManager");
    AssetManager* manager = holder->AddComponent<AssetManager>();
    EXPECT_TRUE(log.Contains("has no asset data", LogType::Error));
    int ready = 0;
    auto token = EventManager::Events().CargolineInitialized().Subscribe([&] { ++ready; });

    manager->Initialize();
    // The level assets error serves as a marker for the start-up: it is counted once below
    // although Initialize is called twice here, and the ready event also comes once.
    manager->Initialize();  // before the asset system reported back: nothing more starts
    EXPECT_FALSE(AssetManager::Initialized());
    EXPECT_EQ(ready, 0);
    Step();
    EXPECT_TRUE(AssetManager::Initialized());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(CountLogged(log, "has no level assets data"), 1);

    // A later boot (a fresh event set, as every load sequence makes) only hears the event again.
    EventManager::Initialize();
    // The new event set has none of the old subscribers, so the test subscribes again. The count
    // then goes from 1 to 2 rather than 3, and without a Step, because the event is raised inside
    // the call.
    auto again = EventManager::Events().CargolineInitialized().Subscribe([&] { ++ready; });
    manager->Initialize();
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(CountLogged(log, "has no level assets data"), 1);
}

TEST_F(AssetManagerTest, LoadsOfOneAddressShareOneHandleUntilItIsReleased) {
    std::vector<std::string> calls;
    Ref<GameObject> first, second, third;
    ASSERT_TRUE(AssetManager::LoadAsset<GameObject>("PoolTestPawn", [&](GameObject* t) { calls.push_back("first"); first = t; }));
    ASSERT_TRUE(AssetManager::LoadAsset<GameObject>("PoolTestPawn", [&](GameObject* t) { calls.push_back("second"); second = t; }));
    EXPECT_TRUE(calls.empty());  // loads complete in a later frame
    // The entry is made when the load is requested, not when it completes, which is how the second
    // request finds a handle to share.
    EXPECT_EQ(AssetManager::LoadedAssets().size(), 1u);
    Step();
    ASSERT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);

    // Once loaded, a further load calls back at once, seen as the type asked for.
    PoolProbe* probe = nullptr;
    // Asks for a component on the same template, so it reuses the entry that the GameObject loads
    // made.
    ASSERT_TRUE(AssetManager::LoadAsset<PoolProbe>("PoolTestPawn", [&](PoolProbe* p) { probe = p; }));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->gameObject(), first.Get());
    AssetManager::LoadAsset<GameObject>("PoolTestPawn", [&](GameObject* t) { third = t; });
    EXPECT_EQ(third, first);
    // A data asset seen as a scene object is none.
    bool called = false;
    // The flag becomes true only if the callback runs and receives null. The asset itself still
    // loads and keeps its entry, which makes two with the pawn.
    AssetManager::LoadAsset<GameObject>("PoolTestAxe", [&](GameObject* t) { called = t == nullptr; });
    Step();
    EXPECT_TRUE(called);
    EXPECT_EQ(AssetManager::LoadedAssets().size(), 2u);

    // Looked up before the release because the entries are keyed by location, and the checks after
    // the release need the same key.
    const auto location = AssetManager::AssetAddressToLocation("PoolTestPawn", false);
    ASSERT_TRUE(location);
    EXPECT_TRUE(AssetManager::LoadedAssets().contains(*location));
    // Four loads of this address came before, yet one release drops the entry: loads sharing a
    // handle are not counted.
    AssetManager::UnloadAsset("PoolTestPawn", true);
    EXPECT_FALSE(AssetManager::LoadedAssets().contains(*location));
    Step();
    EXPECT_FALSE(first);  // the last handle released frees the template
    // The entry is already gone, so a second release reports false.
    EXPECT_FALSE(AssetManager::UnloadAsset(location, true));

    // The axe is still loaded at this point, so this call has something to release.
    AssetManager::UnloadAllAssets();
    EXPECT_TRUE(AssetManager::LoadedAssets().empty());
    EXPECT_EQ(engine::AssetCatalogue::LoadedCount(), 0u);
}

TEST_F(AssetManagerTest, UnknownAddressesAndReferencesResolveToNone) {
    LogCapture log;
    // With false as the second argument an unknown or empty address gives no location and logs
    // nothing; with true, as further down, it also logs an error. The empty-log check therefore
    // has to come before the first call with true.
    EXPECT_FALSE(AssetManager::AssetAddressToLocation("Missing", false));
    EXPECT_FALSE(AssetManager::AssetAddressToLocation("", false));
    AssetManager::UnloadAsset("Missing", false);  // never loaded: nothing, silently
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(AssetManager::AssetAddressToLocation("Missing", true));
    EXPECT_TRUE(log.Contains("Invalid asset key specified (Missing)", LogType::Error));
    // Unlike an empty address, an empty reference logs its error even when the flag is false.
    EXPECT_FALSE(AssetManager::AssetReferenceToLocation(AssetReference{}, false));
    EXPECT_TRUE(log.Contains("Invalid asset reference specified ([])", LogType::Error));
    const auto byReference = AssetManager::AssetReferenceToLocation(AssetReference{"PoolTestPawn"}, true);
    ASSERT_TRUE(byReference);
    EXPECT_EQ(byReference->kind, engine::AssetKind::Prefab);

    EXPECT_FALSE(AssetManager::LoadAsset<GameObject>("Missing", [](GameObject*) {}));
    // The location is valid but nothing was loaded from it, so there is nothing to release.
    EXPECT_FALSE(AssetManager::UnloadAsset(AssetManager::AssetAddressToLocation("PoolTestPawn", false), true));
    EXPECT_TRUE(AssetManager::LoadedAssets().empty());
}

// Records in what order callbacks and resumptions happen. The vector is passed by pointer and must
// outlive the coroutine, which writes to it in a later frame.
engine::Routine LoadTwice(std::vector<std::string>* calls) {
    co_await AssetManager::LoadAssetAsync<GameObject>("PoolTestPawn", [calls](GameObject* t) {
        calls->push_back(t ? "loaded" : "none");
    });
    calls->push_back("after first");
    co_await AssetManager::LoadAssetAsync<GameObject>(std::string("PoolTestPawn"), [calls](GameObject*) {
        calls->push_back("cached");
    });
    calls->push_back("after second");
    // The callback is not run for an unknown address, so "missing" is absent from the expected
    // list, but the coroutine still goes on to "end".
    co_await AssetManager::LoadAssetAsync<GameObject>("Missing", [calls](GameObject*) { calls->push_back("missing"); });
    calls->push_back("end");
}

TEST_F(AssetManagerTest, LoadAssetAsyncEndsOnceTheCallbackHasRunAndAtOnceForAnUnknownAddress) {
    LogCapture log;
    GameObject* host = GameObject::Create("Host");
    auto* behaviour = host->AddComponent<EffectHost>();
    std::vector<std::string> calls;
    behaviour->StartCoroutine(LoadTwice(&calls));
    EXPECT_TRUE(calls.empty());
    const int frame = engine::Time::FrameCount();
    // A single frame has to carry the coroutine from the first load to its end; another wait
    // anywhere would leave the list short.
    Step();
    // Loaded in the next frame; the cached load and the unknown address cost no further frame.
    EXPECT_EQ(engine::Time::FrameCount(), frame + 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "after first", "cached", "after second", "end"}));
    EXPECT_EQ(CountLogged(log, "Invalid asset key specified (Missing)"), 1);
}

TEST_F(AssetManagerTest, SpawnMakesAnObjectOfTheTemplateAtThePoseUnderTheParent) {
    GameObject* parent = GameObject::Create("Parent");
    // The offset parent tells world from local placement: were (1, 2, 3) taken as local, the world
    // position would be (1, 12, 3).
    parent->transform()->SetPosition({0, 10, 0});
    PoolProbe* spawned = nullptr;
    ASSERT_TRUE(AssetManager::SpawnAsset<PoolProbe>("PoolTestPawn", engine::Vector3{1, 2, 3}, engine::Quaternion::Identity(),
                                                    parent->transform(), [&](PoolProbe* p) { spawned = p; }));
    GameObject* disabled = nullptr;
    // The last argument asks for an inactive object. With no pose or parent given, it ends up at
    // the origin as a root.
    ASSERT_TRUE(AssetManager::SpawnAsset<GameObject>(AssetReference{"PoolTestPawn"}, [&](GameObject* g) { disabled = g; }, true));
    bool untypedCalled = false;
    // Starts as a non-null pointer, so that finding null afterwards proves the callback wrote it:
    // the untyped spawn calls back with null.
    engine::Object* untyped = parent;
    ASSERT_TRUE(AssetManager::SpawnAsset("PoolTestPawn", [&](engine::Object* o) {
        untypedCalled = true;
        untyped = o;
    }));
    Step();

    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform()->Parent(), parent->transform());
    EXPECT_EQ(spawned->transform()->Position(), (engine::Vector3{1, 2, 3}));
    EXPECT_TRUE(spawned->gameObject()->ActiveInHierarchy());
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->ActiveSelf());
    EXPECT_EQ(disabled->transform()->Parent(), nullptr);
    EXPECT_EQ(disabled->transform()->Position(), engine::Vector3::Zero());
    EXPECT_TRUE(untypedCalled);
    EXPECT_EQ(untyped, nullptr);
    // Three spawns of one address share one loaded template.
    EXPECT_EQ(AssetManager::LoadedAssets().size(), 1u);
}

TEST_F(AssetManagerTest, SpawnOfWhatIsNoTemplateOrLacksTheComponentLogsAndDoesNotCallBack) {
    LogCapture log;
    int calls = 0;
    EXPECT_FALSE(AssetManager::SpawnAsset<GameObject>("Missing", [&](GameObject*) { ++calls; }));
    // Returns true because the address is known and the load starts; that the asset is no template
    // comes out only when the load completes. LoadAsset reports such a mismatch by calling back
    // with null, while a spawn logs an error and leaves the callback out.
    ASSERT_TRUE(AssetManager::SpawnAsset<GameObject>("PoolTestAxe", [&](GameObject*) { ++calls; }));
    ASSERT_TRUE(AssetManager::SpawnAsset<EffectHost>("PoolTestPawn", [&](EffectHost*) { ++calls; }));
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("Invalid asset key specified (Missing)", LogType::Error));
    EXPECT_TRUE(log.Contains("PoolTestAxe is not a scene object template", LogType::Error));
    EXPECT_TRUE(log.Contains("has no component EffectHost", LogType::Error));
}

}  // namespace
}  // namespace poolstest
