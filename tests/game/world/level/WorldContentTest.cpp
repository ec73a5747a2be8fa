// The world's shipped content: the second planet's baked level with its environment, prop skins,
// portal back to the first planet and breakable pile, loaded by address as the game loads it.
#include "LevelTestSupport.h"

#include "GameTypes.h"

#include "core/TrashManager.h"
#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "world/level/EnvironmentManager.h"
#include "world/level/GenericTrigger.h"
#include "world/level/Gib.h"
#include "world/level/GibGroup.h"
#include "world/level/Portal.h"

#include <fstream>
#include <sstream>

using engine::GameObject;

namespace {

class WorldContentTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before the registrations and content roots below, as it shuts the asset
        // system down.
        CleanAssetsAndLooks();
        RegisterGameTypes();
        engine::AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
        Save::SetGameData({});
        // The same index that the test later passes to LoadLevel for the second planet.
        Save::GameData().currentLevel = 1;
        std::ifstream remote(std::string(QV_CONTENT_DIR) + "/remote/RemoteSettings.json");
        std::stringstream text;
        // A missing file leaves the text empty, and the parser then throws, so the test fails here
        // and not later on odd settings.
        text << remote.rdbuf();
        const auto settings = nlohmann::json::parse(text.str());
        // The configuration keeps the sequence as JSON text, so the parsed part is written back to
        // a string.
        AssetManager::RemoteConfig().environmentSequence = settings["environmentSequence"].dump();

        auto* assets = engine::DataAsset::CreateInstance<AssetData>();
        for (const char* address : {"DefaultEnvironment", "ArcticEnvironment"}) {
            // The handles stay in holds so that the assets remain loaded for the whole test;
            // TearDown releases them.
            holds.push_back(engine::AssetCatalogue::LoadAssetNow<engine::Object>(address));
            // The cast gives null if the address holds an asset of another type.
            assets->environments.emplace_back(dynamic_cast<EnvironmentData*>(holds.back().Result()));
        }
        holds.push_back(engine::AssetCatalogue::LoadAssetNow<engine::Object>("Biomes"));
        assets->biomes = dynamic_cast<BiomesData*>(holds.back().Result());
        GameObject* manager = GameObject::Create("AssetManager");
        // Activated only after assetData is set, so the manager wakes with its data in place.
        manager->SetActive(false);
        manager->AddComponent<AssetManager>()->assetData = assets;
        manager->SetActive(true);

        GameObject* environmentObject = GameObject::Create("EnvironmentManager");
        environmentObject->SetActive(false);
        environments = environmentObject->AddComponent<EnvironmentManager>();
        environments->skylight = GameObject::Create("Sun", environmentObject->transform())->AddComponent<engine::Light>();
        environmentObject->SetActive(true);
        trash = GameObject::Create("Trash");
        TrashManager::Initialize(trash->transform());
    }
    void TearDown() override {
        // Handles are released while the catalogue still exists; CleanAssetsAndLooks shuts it down
        // afterwards.
        for (const auto& handle : holds) engine::AssetCatalogue::Release(handle);
        holds.clear();
        TrashManager::Initialize(nullptr);
        CleanAssetsAndLooks();
        WorldTest::TearDown();
    }

    // Loads the level as the level loader does: template, Initialize, prop skins, Setup.
    Level* LoadLevel(const std::string& address, int index) {
        auto handle = engine::AssetCatalogue::LoadAssetNow<GameObject>(address);
        EXPECT_EQ(handle.Status(), engine::AsyncStatus::Succeeded) << handle.Error();
        // EXPECT does not stop the function, so a failed load leaves here with null and the caller
        // has to check for it.
        if (!handle.Result()) return nullptr;
        // A second hold on the same address outlives this function, so releasing the first handle
        // below does not unload the template behind the instance.
        holds.push_back(engine::AssetCatalogue::LoadAssetNow<engine::Object>(address));
        Level* level = engine::Instantiate(handle.Result())->GetComponent<Level>();
        level->Initialize(index, nullptr, true);
        engine::Coroutine skins = environments->StartCoroutine(environments->LoadLevelPropSkins(level, false));
        // Skins load over several frames. The limit of 30 turns a coroutine that hangs into a
        // failed check below instead of an endless loop.
        for (int i = 0; i < 30 && skins.IsRunning(); ++i) Step();
        EXPECT_FALSE(skins.IsRunning());
        level->Setup();
        engine::AssetCatalogue::Release(handle);
        return level;
    }

    std::vector<engine::AssetHandle<engine::Object>> holds;
    EnvironmentManager* environments = nullptr;
    GameObject* trash = nullptr;
};

TEST_F(WorldContentTest, TheSecondPlanetComesWithItsEnvironmentPropsPortalAndBreakablePile) {
    // The current environment has to be chosen before LoadLevel, which has the manager dress the
    // props from it.
    environments->Initialize();
    ASSERT_NE(environments->LevelCurrentEnvironmentData(), nullptr);
    EXPECT_EQ(environments->LevelCurrentEnvironmentData()->Key(), "Arctic");
    EXPECT_EQ(engine::RenderSettings::fogColor, environments->LevelCurrentEnvironmentData()->fog.color);

    Level* level = LoadLevel("Planet2Level", 1);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->Planet(), nullptr);
    EXPECT_EQ(level->Planet()->Radius(), 20);
    EXPECT_GT(level->pathfinding.PathNodes().size(), 1000u);
    EXPECT_TRUE(level->pathfinding.IsInitialized());

    // Every prop is dressed by a skin of the current environment or the default one.
    ASSERT_GE(level->Props().size(), 10u);
    for (const auto& prop : level->Props()) {
        ASSERT_TRUE(prop);
        ASSERT_FALSE(prop->parts.empty()) << prop->Key();
        // Checking the first part is enough to tell a dressed prop from a bare one, since its mesh
        // and material come from the skin.
        EXPECT_NE(prop->parts[0].meshFilter->SharedMesh(), nullptr) << prop->Key();
        EXPECT_NE(prop->parts[0].meshRenderer->SharedMaterial(), nullptr) << prop->Key();
    }

    // The portal leads back to the first planet's first spawn point.
    const auto portals = worldtest::ElementsOf<Portal>(*level);
    ASSERT_EQ(portals.size(), 1u);
    EXPECT_TRUE(portals[0]->Active());
    // Portal targets count from one, so 1 and 1 mean the first planet of the first level.
    EXPECT_EQ(portals[0]->targetLevelIndex, 1);
    EXPECT_EQ(portals[0]->targetPlanetIndex.Value(), 1);

    // The player walking into the pile's trigger breaks it: the gibs fall and fade away.
    const auto triggers = worldtest::ElementsOf<GenericTrigger>(*level);
    ASSERT_EQ(triggers.size(), 1u);
    const auto groups = worldtest::ElementsOf<GibGroup>(*level);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->Gibs().size(), 4u);
    EXPECT_FALSE(groups[0]->gibified);
    // This overload takes a pawn type, so the pile can be broken without a player in the level.
    triggers[0]->OnEnter(PawnType::Player);
    // Checked before any frame runs: the trigger's event breaks the group within the call.
    EXPECT_TRUE(groups[0]->gibified);
    // Eight frames of 0.125 s make one second: the gibs are under physics by then but not yet
    // faded.
    Step(8);
    for (const auto& gib : groups[0]->Gibs()) {
        EXPECT_FALSE(gib->Rigidbody()->IsKinematic());
        EXPECT_TRUE(gib->gameObject()->ActiveSelf());
    }
    // Forty frames add five seconds to the one already run.
    Step(40);  // past the longest fade delay and duration
    for (const auto& gib : groups[0]->Gibs()) {
        EXPECT_FALSE(gib->gameObject()->ActiveSelf());
        // Faded gibs are switched off and moved under the trash object, not destroyed, so the
        // group's references can still be read here.
        EXPECT_EQ(gib->transform()->Parent(), trash->transform());
    }
}

}  // namespace
