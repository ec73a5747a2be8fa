/*
 * Checks how a level's environment is chosen and applied, and how props are dressed to match it.
 * The remote sequence text and the saved level number select an environment key; its data then
 * goes to the render settings, the shader globals, the camera and the skylight. Prop tests go on
 * from there: skins for the current environment are loaded from a temporary content folder, then
 * put on each prop's parts. Much of this state is static, so the fixture clears it around every
 * test, and the world must be built before the environment manager is initialized.
 */
#include "LevelTestSupport.h"

#include "game/core/TempFolder.h"
#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "foundation/ShaderHash.h"
#include "support/GlbWriter.h"
#include "world/level/EnvironmentManager.h"
#include "world/level/Prop.h"
#include "world/level/SkyboxData.h"

#include <gmock/gmock.h>

#include <fstream>
#include <optional>

using engine::Color;
using engine::GameObject;

namespace {

class EnvironmentTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cleaning before the test as well as after it keeps static state left by tests of other
        // fixtures from reaching this one. The game data is replaced for the same reason.
        Clean();
        Save::SetGameData({});
    }
    void TearDown() override {
        // Runs before the base fixture's own teardown, so the static managers are shut down first.
        Clean();
        WorldTest::TearDown();
    }
    static void Clean() {
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        engine::AssetCatalogue::Shutdown();
        engine::RenderSettings::Reset();
        engine::Shader::ResetGlobals();
    }

    // Several values derive from the one start distance, so each environment can be told apart by
    // numbers. A start of 30 gives a fog end of 70 and a light intensity of 0.3.
    static EnvironmentData* Environment(const std::string& key, Color fog, float start, Color sun, Color ambient) {
        auto* environment = engine::DataAsset::CreateInstance<EnvironmentData>();
        environment->key = key;
        environment->fog.color = fog;
        environment->fog.startDistance = start;
        environment->fog.endDistance = start + 40;
        environment->lighting.color = sun;
        environment->lighting.intensity = start / 100;
        environment->lighting.shadowStrength = 0.25f;
        environment->lighting.rotation = {40, 90, 0};
        environment->lighting.ambientColor = ambient;
        return environment;
    }

    // The asset manager with a catalogue of three environments, the main camera and an
    // environment manager with its skylight.
    void MakeWorld() {
        assets = engine::DataAsset::CreateInstance<AssetData>();
        meadow = Environment("Meadow", Color{0.6f, 0.8f, 1, 1}, 60, Color{1, 0.9f, 0.8f, 1}, Color{0.4f, 0.5f, 0.6f, 1});
        frost = Environment("Frost", Color{0.9f, 0.95f, 1, 1}, 30, Color{0.7f, 0.8f, 1, 1}, Color{0.7f, 0.7f, 0.8f, 1});
        fallback = Environment("Default", Color{0.5f, 0.5f, 0.5f, 1}, 80, Color::White(), Color::White());
        assets->environments = {meadow, frost, fallback};
        GameObject* managerObject = GameObject::Create("AssetManager");
        // The object stays inactive until its asset data is set, so that nothing run on waking
        // finds the field empty.
        managerObject->SetActive(false);
        managerObject->AddComponent<AssetManager>()->assetData = assets;
        managerObject->SetActive(true);

        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();

        GameObject* environmentObject = GameObject::Create("EnvironmentManager");
        // Held inactive for the same reason: the skylight has to be assigned before the manager
        // wakes.
        environmentObject->SetActive(false);
        environments = environmentObject->AddComponent<EnvironmentManager>();
        sun = GameObject::Create("Sun", environmentObject->transform())->AddComponent<engine::Light>();
        environments->skylight = sun;
        environmentObject->SetActive(true);
    }

    AssetData* assets = nullptr;
    EnvironmentData* meadow = nullptr;
    EnvironmentData* frost = nullptr;
    EnvironmentData* fallback = nullptr;
    engine::Camera* camera = nullptr;
    EnvironmentManager* environments = nullptr;
    engine::Light* sun = nullptr;
};

TEST_F(EnvironmentTest, TheSequenceGivesRunsOfLevelsAndRepeats) {
    using Seq = std::vector<EnvironmentSequenceData>;
    // The chosen entry is the first whose running sum of lengths exceeds the level. Here the sums
    // are 3 and 5, then the pattern repeats every 5 levels: level 7 is like level 2 and gives
    // entry 0, level 8 is like level 3 and gives entry 1.
    const Seq ab{{3, "A"}, {2, "B"}};
    // A negative length pulls the sum back. At level 3 the sums 3 and 2 do not exceed it but 4
    // does, so entry 2 is chosen and the negative entry is passed over.
    const Seq dips{{3, "A"}, {-1, "B"}, {2, "C"}};
    struct Case {
        Seq sequence;
        int level;
        // Holds the index in the sequence, or nothing when no round of the sequence ever gets past
        // the level.
        std::optional<std::size_t> entry;
    };
    const Case cases[] = {
        {ab, 0, 0}, {ab, 2, 0}, {ab, 3, 1}, {ab, 4, 1}, {ab, 5, 0}, {ab, 7, 0}, {ab, 8, 1},
        {ab, 2000000000, 0},                       // far levels are found without walking there
        {dips, 2, 0}, {dips, 3, 2}, {dips, 6, 0}, {dips, 7, 2},  // sums 3, 2, 4, 7, 6, 8, ...
        {{{0, "A"}, {-2, "B"}}, 0, std::nullopt},  // no positive length never reaches a level
        {{{3, "A"}, {-5, "B"}}, 2, 0},
        {{{3, "A"}, {-5, "B"}}, 3, std::nullopt},  // the sum falls back each round
        {{}, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnvironmentManager::SequenceEntryFor(c.sequence, c.level), c.entry) << "level " << c.level;
}

TEST_F(EnvironmentTest, TheChosenEnvironmentSetsFogLightSkyAndTheCameraBackground) {
    MakeWorld();
    AssetManager::RemoteConfig().environmentSequence = R"({"environmentSequence":[{"l":3,"k":"Meadow"},{"l":2,"k":"Frost"}]})";
    // Meadow covers levels 0 to 2 and Frost covers 3 and 4, so level 4 is the last one of the
    // first round.
    Save::GameData().currentLevel = 4;
    environments->Initialize();

    ASSERT_EQ(environments->LevelCurrentEnvironmentData(), frost);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::Linear);
    EXPECT_EQ(engine::RenderSettings::fogColor, frost->fog.color);
    EXPECT_EQ(engine::RenderSettings::fogStartDistance, 30);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 70);
    // The fog distances go to two places, the render settings and the shader globals, and both
    // must agree.
    EXPECT_EQ(engine::Shader::GetGlobalFloat(ShaderHash::FOG_START_DISTANCE), 30);
    EXPECT_EQ(engine::Shader::GetGlobalFloat(ShaderHash::FOG_END_DISTANCE), 70);
    // The environment has a single ambient colour, which fills all three parts of the ambient
    // gradient.
    EXPECT_EQ(engine::RenderSettings::ambientSkyColor, frost->lighting.ambientColor);
    EXPECT_EQ(engine::RenderSettings::ambientEquatorColor, frost->lighting.ambientColor);
    EXPECT_EQ(engine::RenderSettings::ambientGroundColor, frost->lighting.ambientColor);
    EXPECT_EQ(camera->backgroundColor, frost->fog.color);
    EXPECT_EQ(sun->color, frost->lighting.color);
    EXPECT_FLOAT_EQ(sun->intensity, 0.3f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.25f);
    // A quaternion and its negative stand for the same rotation, so the absolute dot product is
    // compared. A value near 1 means equal rotations whichever sign comes out.
    EXPECT_GT(std::abs(engine::Quaternion::Dot(sun->transform()->Rotation(), engine::Quaternion::Euler({40, 90, 0}))), 0.9999f);

    // Level 5 starts the sequence again.
    Save::GameData().currentLevel = 5;
    environments->Initialize();
    EXPECT_EQ(environments->LevelCurrentEnvironmentData(), meadow);
    EXPECT_EQ(engine::RenderSettings::fogColor, meadow->fog.color);

    // The debug profile's environment wins over the sequence.
    WorldServices::Hooks hooks;
    // The saved level is still 5, where the sequence gives Meadow, so Frost can only come from
    // this hook.
    hooks.debugEnvironment = [this] { return frost; };
    WorldServices::SetHooks(hooks);
    environments->Initialize();
    EXPECT_EQ(environments->LevelCurrentEnvironmentData(), frost);
}

TEST_F(EnvironmentTest, WithoutAUsableSequenceTheDefaultEnvironmentIsUsed) {
    MakeWorld();
    // Each text fails at a later stage than the plain parse error: a missing list, an empty list,
    // and finally a well-formed entry whose zero length never gets past a level.
    const char* texts[] = {"", "not json", "{}", R"({"environmentSequence":[]})",
                           R"({"environmentSequence":[{"l":0,"k":"Frost"}]})"};
    for (const char* text : texts) {
        AssetManager::RemoteConfig().environmentSequence = text;
        environments->Initialize();
        EXPECT_EQ(environments->LevelCurrentEnvironmentData(), fallback) << text;
    }
    // A key without an environment leaves none: nothing is applied, props use the default key.
    AssetManager::RemoteConfig().environmentSequence = R"({"environmentSequence":[{"l":1,"k":"Nowhere"}]})";
    // The loop has applied the default environment several times. The settings are cleared so that
    // the fog check below sees only what the next initialization does.
    engine::RenderSettings::Reset();
    environments->Initialize();
    EXPECT_EQ(environments->LevelCurrentEnvironmentData(), nullptr);
    // The data is null but the key is not, which lets props still look for their default skins.
    EXPECT_EQ(environments->CurrentEnvironmentKey(), "Default");
    EXPECT_FALSE(engine::RenderSettings::fog);
}

TEST_F(EnvironmentTest, TheLevelAppliesItsSkyboxAndMovesTheSkylightToItsTarget) {
    MakeWorld();
    GameObject* levelObject = GameObject::Create("Level");
    Level* level = levelObject->AddComponent<Level>();
    auto* sky = engine::DataAsset::CreateInstance<SkyboxData>();
    sky->overlayStart = Color{0.1f, 0.2f, 0.3f, 1};
    sky->overlayEnd = Color{0.4f, 0.5f, 0.6f, 1};
    level->skybox = sky;
    GameObject* target = GameObject::Create("SunTarget", levelObject->transform());
    target->transform()->SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler({10, 20, 0}));
    level->skylightTarget = target->transform();
    // Initializing the level is what applies the skybox. The shader globals are checked at once,
    // whereas the skylight is checked after a frame.
    level->Initialize(0, nullptr, true);

    EXPECT_EQ(engine::Shader::GetGlobalFloat(ShaderHash::USE_SKYBOX), 1);
    EXPECT_EQ(engine::Shader::GetGlobalColor(ShaderHash::SKY_OVERLAY_COLOR_START), sky->overlayStart);
    EXPECT_EQ(engine::Shader::GetGlobalColor(ShaderHash::SKY_OVERLAY_COLOR_END), sky->overlayEnd);
    Step();
    EXPECT_EQ(sun->transform()->Position(), (engine::Vector3{1, 2, 3}));
    // Moving the target after the first frame shows that the light keeps following it, not just
    // that it was placed once.
    target->transform()->SetPosition({4, 5, 6});
    Step();
    EXPECT_EQ(sun->transform()->Position(), (engine::Vector3{4, 5, 6}));
}

// Prop skins from models in a temporary content folder: "FrostRock", "DefaultRock" and
// "DefaultTree" exist, "FrostTree" does not.
class PropSkinTest : public EnvironmentTest {
protected:
    void SetUp() override {
        // The base setup shuts the asset catalogue down, so it has to run before the content root
        // is set below.
        EnvironmentTest::SetUp();
        std::ofstream manifest(content.Path() / "manifest.json");
        manifest << R"({"assets": {)";
        const char* models[] = {"FrostRock", "DefaultRock", "DefaultTree"};
        for (int i = 0; i < 3; ++i) {
            // The unnamed stream is destroyed at the end of this statement, so the model file is
            // closed and complete before the catalogue could read it.
            std::ofstream(content.Path() / (std::string(models[i]) + ".glb"), std::ios::binary) << testsupport::TestModelGlb();
            // Writes one entry such as "FrostRock": {"type": "model", "path": "FrostRock.glb"},
            // with a comma before each entry but the first to keep the JSON valid.
            manifest << (i ? "," : "") << '"' << models[i] << R"(": {"type": "model", "path": ")" << models[i] << R"(.glb"})";
        }
        manifest << "}}";
        // Closing flushes the text to disk; the stream would otherwise stay open until the end of
        // the setup, after the catalogue has been given the folder.
        manifest.close();
        engine::AssetCatalogue::SetContentRoot(content.Path());
        MakeWorld();
        // One entry of length 1 repeats for each level, so Frost is current whatever the saved
        // level is.
        AssetManager::RemoteConfig().environmentSequence = R"({"environmentSequence":[{"l":1,"k":"Frost"}]})";
        environments->Initialize();
    }

    // A prop of two parts: a mesh part with a mesh collider and a second part with a box collider.
    Prop* MakeProp(const std::string& key, engine::Transform* parent) {
        GameObject* go = GameObject::Create(key, parent);
        auto* prop = go->AddComponent<Prop>();
        prop->key = key;
        for (int i = 0; i < 2; ++i) {
            GameObject* partObject = GameObject::Create("Part", go->transform());
            Prop::PropPart part;
            part.meshFilter = partObject->AddComponent<engine::MeshFilter>();
            part.meshRenderer = partObject->AddComponent<engine::MeshRenderer>();
            // Two empty slots let a test tell a skin that fills every slot from one that fills
            // just the first.
            part.meshRenderer->SetSharedMaterials({nullptr, nullptr});
            if (i == 0) part.collider = partObject->AddComponent<engine::MeshCollider>();
            else part.collider = partObject->AddComponent<engine::BoxCollider>();
            prop->parts.push_back(part);
        }
        return prop;
    }

    // The first mesh renderer of a loaded model.
    static engine::MeshRenderer* ModelRenderer(const std::string& address) {
        // Matches on the address and returns null for an asset that is absent or has no GameObject
        // result, so the tests can also poll it to wait for a load. The model must contain a mesh
        // renderer, as the first one is taken without a check.
        for (const auto& [location, handle] : AssetManager::LoadedAssets())
            if (location.address == address)
                if (auto* root = dynamic_cast<GameObject*>(handle.Result()))
                    return root->GetComponentsInChildren<engine::MeshRenderer>(true).front();
        return nullptr;
    }

    // As a member, the folder outlives TearDown, in which the catalogue that uses it is shut down.
    qv::test::TempFolder content;
};

TEST_F(PropSkinTest, PropsTakeTheirEnvironmentsSkinByKeyOrTheDefaultOne) {
    // Needed for the "Prop Skin not found" error expected at the end; without the flag the
    // fallback to the default skin is silent.
    environments->logMissingPropSkins = true;
    GameObject* levelObject = GameObject::Create("Level");
    Level* level = levelObject->AddComponent<Level>();
    Prop* rock = MakeProp("Rock", levelObject->transform());
    Prop* tree = MakeProp("Tree", levelObject->transform());
    Prop* gone = MakeProp("Rock", levelObject->transform());
    // The list holds the tree twice and a rock that is destroyed below. Of the four entries three
    // must remain, as the dead one is removed and the duplicate prop is kept.
    level->props = {rock, tree, gone, tree};
    level->Initialize(0, nullptr, true);
    // Destroyed only after the level is initialized, so the loading step is the one that meets the
    // dead reference.
    engine::Object::DestroyImmediate(gone->gameObject());

    engine::LogCapture log;
    environments->StartCoroutine(environments->LoadLevelPropSkins(level, false));
    // Loading takes a varying number of frames, so the loop stops as soon as both models are in
    // and gives up after 10. The assertions behind it catch a load that never finished.
    for (int i = 0; i < 10 && (!ModelRenderer("FrostRock") || !ModelRenderer("DefaultTree")); ++i) Step();
    ASSERT_NE(ModelRenderer("FrostRock"), nullptr);
    ASSERT_NE(ModelRenderer("DefaultTree"), nullptr);
    EXPECT_EQ(ModelRenderer("DefaultRock"), nullptr);  // only the current environment's skin is loaded
    // Each key appears once although the tree is listed twice, and the keys come out from the end
    // of the prop list to its start.
    EXPECT_THAT(environments->ActivePropSkinKeys(), testing::ElementsAre("Tree", "Rock"));
    EXPECT_EQ(level->props.size(), 3u);
    EXPECT_TRUE(log.Contains("Null prop reference encountered, make sure to Force Setup level Level", engine::LogType::Error));

    // Loading has only made the skins available. This call puts them on the props, so the checks
    // on parts belong after it.
    level->Setup();
    const engine::MeshRenderer* frostRock = ModelRenderer("FrostRock");
    const engine::MeshRenderer* defaultTree = ModelRenderer("DefaultTree");
    const engine::Mesh* frostRockMesh = frostRock->GetComponent<engine::MeshFilter>()->SharedMesh();
    EXPECT_EQ(rock->parts[0].meshFilter->SharedMesh(), frostRockMesh);
    EXPECT_EQ(rock->Environment(), frost);
    // Every material slot of the part takes the skin's material.
    EXPECT_THAT(rock->parts[0].meshRenderer->SharedMaterials(),
                testing::ElementsAre(frostRock->SharedMaterial(), frostRock->SharedMaterial()));
    // A mesh collider takes the skin's mesh; a box collider is left alone.
    ASSERT_NE(static_cast<engine::MeshCollider*>(rock->parts[0].collider.Get())->SharedMesh(), nullptr);
    // The collider's mesh is compared by its vertices, not by address, so it need not be the same
    // object as the rendered mesh.
    EXPECT_EQ(static_cast<engine::MeshCollider*>(rock->parts[0].collider.Get())->SharedMesh()->vertices,
              frostRockMesh->Vertices());
    // The tree has a skin only under the default environment; the miss is logged first.
    EXPECT_EQ(tree->parts[0].meshFilter->SharedMesh(), defaultTree->GetComponent<engine::MeshFilter>()->SharedMesh());
    EXPECT_TRUE(log.Contains("Prop Skin not found FrostTree", engine::LogType::Error));
}

TEST_F(PropSkinTest, ASkinThatIsNotLoadedLeavesThePropAsItIs) {
    GameObject* levelObject = GameObject::Create("Level");
    Prop* rock = MakeProp("Rock", levelObject->transform());
    engine::LogCapture log;
    // FrostRock is in the catalogue, but no loading step has run in this test. The skin must not
    // be fetched on demand, and the part keeps its empty mesh.
    rock->SetCurrentSkin();
    EXPECT_EQ(rock->parts[0].meshFilter->SharedMesh(), nullptr);
    EXPECT_TRUE(log.Contains("Prop Skin has not been not loaded FrostRock", engine::LogType::Error));
    // Without logMissingPropSkins a missing skin falls back silently.
    log.Clear();
    // The manifest has no FrostTree, so the search moves on to DefaultTree, which is not loaded
    // either. That second miss is still reported with the flag off.
    Prop* tree = MakeProp("Tree", levelObject->transform());
    tree->SetCurrentSkin();
    EXPECT_FALSE(log.Contains("Prop Skin not found"));
    EXPECT_TRUE(log.Contains("Prop Skin has not been not loaded DefaultTree"));
}

TEST_F(PropSkinTest, ASkinWithFewerPartsDressesOnlyTheFirstParts) {
    GameObject* levelObject = GameObject::Create("Level");
    Prop* rock = MakeProp("Rock", levelObject->transform());
    auto* skin = engine::DataAsset::CreateInstance<PropSkinData>();
    engine::Mesh mesh("Pebble");
    // One part for a prop of two, with a mesh but no material. The second part must keep its empty
    // mesh, and the first keeps its two slots instead of shrinking to one.
    skin->parts.push_back({engine::Ref<engine::Mesh>(&mesh), nullptr});
    rock->SetSkin(skin);
    EXPECT_EQ(rock->parts[0].meshFilter->SharedMesh(), &mesh);
    EXPECT_EQ(rock->parts[1].meshFilter->SharedMesh(), nullptr);
    EXPECT_THAT(rock->parts[0].meshRenderer->SharedMaterials(), testing::ElementsAre(nullptr, nullptr));
}

TEST_F(EnvironmentTest, OrientationsDrawOnlyForEnabledRangesAndRepeatPerLevel) {
    GameObject* levelObject = GameObject::Create("Level");
    Level* level = levelObject->AddComponent<Level>();
    auto* prop = GameObject::Create("Prop", levelObject->transform())->AddComponent<Prop>();
    prop->transform()->SetEulerAngles({10, 0, 0});
    // This is the one enabled range with any width, so exactly one random draw is expected. X has
    // no range set and keeps its 10 degrees.
    prop->randomRotationY = Optional<RangeF>(RangeF(0, 360), true);
    prop->randomRotationZ = Optional<RangeF>(RangeF(5, 5), true);  // a fixed range draws nothing
    level->props = {prop};
    level->Initialize(2, nullptr, true);

    // Only the difference in the counter is compared, so draws made during initialization do not
    // matter.
    const std::uint64_t before = engine::Random::DrawCount();
    level->SetPropOrientations();
    EXPECT_EQ(engine::Random::DrawCount() - before, 1u);
    const engine::Vector3 first = prop->transform()->EulerAngles();
    EXPECT_NEAR(first.x, 10, 1e-3);
    EXPECT_NEAR(first.z, 5, 1e-3);
    // Puts the prop back to its starting rotation, so an equal Y angle afterwards comes from the
    // second call and is not left over from the first.
    prop->transform()->SetEulerAngles({10, 0, 0});
    level->SetPropOrientations();
    EXPECT_NEAR(prop->transform()->EulerAngles().y, first.y, 1e-3);
}

}  // namespace
