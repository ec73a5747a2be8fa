#pragma once
// Pawns on a small real planet: a hex-sphere level whose tiles lie on the ground layer (some moved
// to water, lava, poison, hill or death layers by the tests), the asset manager with the layer
// masks, a real temporary save folder, and builders for the player, NPCs, skins and tools made in
// code as their prefabs author them. Used by the pawn tests and benchmarks.

#include "core/EventManager.h"
#include "core/IPoolable.h"
#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "core/assets/GameDataTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/DataFolder.h"
#include "../../../engine/io/TempFolder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/FoundationTypes.h"
#include "../../CatalogueFixture.h"
#include "../level/HexPlanet.h"
#include "hexsphere/Tile.h"
#include "world/level/WorldServices.h"
#include "world/level/WorldTypes.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/PawnTypes.h"
#include "world/pawns/Player.h"

#include <string>
#include <vector>

namespace pawntest {

// Collision layers of the test level.
constexpr int GROUND = worldtest::HexPlanet::GROUND_LAYER;
constexpr int WATER = 9;
constexpr int LAVA = 10;
constexpr int POISON = 11;
constexpr int DEATH = 12;
constexpr int HILL = 13;
constexpr int PAWNS = 14;

// A held tool as the pawn sees one: it records what the pawn asks of it, and its hits can be
// driven by the test (as the tool's detectors report them).
class TestTool : public engine::Behaviour, public IPoolable, public IPawnTool {
public:
    engine::Ref<Pawn> holder;
    engine::Ref<ToolData> data;
    bool shown = false;
    bool trails = false;
    bool detectors = false;
    int resets = 0;

    void Initialize(Pawn* pawn, ToolData* toolData) override {
        holder = pawn;
        data = toolData;
        shown = false;
    }
    ToolData* Data() const override { return data.Get(); }
    void Toggle(bool enable, bool, bool) override { shown = enable; }
    void ToggleTrails(bool enable, bool) override { trails = enable; }
    void ToggleInteractionDetectors(bool enable, bool) override { detectors = enable; }
    void ResetDetectedColliders() override { ++resets; }
    void OnSpawn() override {}
    void OnReturn() override {
        holder = nullptr;
        data = nullptr;
        shown = trails = detectors = false;
    }
};

class PawnWorld {
public:
    static constexpr float DT = 1.0f / 32;  // exact in binary; one fixed step per frame
    static constexpr float RADIUS = 6;

    // `detailLevel` and `radius` of the hex planet.
    void Build(int detailLevel = 2, float radius = RADIUS) {
        planetRadius = radius;
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        WorldServices::ClearHooks();
        PawnServices::I() = PawnServices{};
        EventManager::Initialize();
        engine::Time::SetFixedDeltaTime(DT);
        engine::DataFolder::SetPath(folder.Path().string());
        Save::SetItemData(Save::ItemSaveData());
        Save::SetGameData(Save::GameSaveData());
        Save::ItemData().Load();
        Save::GameData().Load();
        engine::RegisterEngineTypes();
        RegisterGameDataTypes();
        RegisterFoundationTypes();
        RegisterWorldTypes();
        RegisterPawnTypes();
        engine::TypeRegistry::Register<TestTool>("TestTool");

        AssetData::LayerMasks& layers = catalogues.assets.layers;
        layers.ground = 1 << GROUND | 1 << WATER | 1 << LAVA | 1 << POISON | 1 << DEATH | 1 << HILL;
        layers.water = 1 << WATER;
        layers.lava = 1 << LAVA;
        layers.poison = 1 << POISON;
        layers.death = 1 << DEATH;
        layers.hill = 1 << HILL;
        layers.attackable = 1 << PAWNS;
        layers.pawn = 1 << PAWNS;
        sword = &catalogues.Tool("Sword1", ToolType::Sword, 0);
        axe = &catalogues.Tool("Axe1", ToolType::Axe, 0);
        betterAxe = &catalogues.Tool("Axe2", ToolType::Axe, 1);
        catalogues.Boot("Planet1");
        toolTemplate = MakeTemplate("ToolTemplate");
        toolTemplate->AddComponent<TestTool>();
        for (ToolData* tool : {sword, axe, betterAxe}) {
            tool->prefab = toolTemplate;
            tool->Setup(nullptr);
        }

        engine::GameObject* manager = MakeTemplate("AssetManager");
        manager->AddComponent<AssetManager>()->assetData = &catalogues.assets;
        manager->SetActive(true);

        planet = worldtest::BuildHexPlanet(detailLevel, static_cast<int>(radius), detailLevel * 300, 2.0f);
        planet.level->Pathfinding().Initialize(planet.level, true);

        ground.acceleration = 1000;
        ground.followSpeed = 100;
        ground.turnSpeed = 100;
        water.maxVelocity = 5;
        water.bodyColliderHeight = 1;
        water.bodyColliderCenter = {0, 0.5f, 0};

        skinTemplate = MakeTemplate("SkinTemplate");
        auto* skin = skinTemplate->AddComponent<PawnSkin>();
        skin->centerPoint = engine::GameObject::Create("Centre", skinTemplate->transform())->transform();
        skin->centerPoint->SetLocalPosition({0, 1, 0});
        skin->animatorEventHandler = skinTemplate->AddComponent<AnimatorEventHandler>();

        behaviour.UpdateAllRanges();
    }

    void Clear() {
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        WorldServices::ClearHooks();
        PawnServices::I() = PawnServices{};
        Save::SetItemData(Save::ItemSaveData());
        Save::SetGameData(Save::GameSaveData());
    }

    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, DT); }

    // Runs frames until the game clock has reached `time`.
    static void RunUntil(float time) {
        while (engine::Time::Time() < time) Step();
    }

    static engine::GameObject* MakeTemplate(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        return object;
    }

    // A pawn record with the test's movement tuning and health.
    template <class T = PawnData>
    T& Record(const std::string& name, Gang gang, PawnType type, float health = 50) {
        T& record = catalogues.Pawn<T>(name);
        record.gang = gang;
        record.type = type;
        record.skinPrefab = skinTemplate;
        record.healthRange = RangeF(health, health);
        record.movementDatas.ground = &ground;
        record.movementDatas.water = &water;
        record.movementDatas.hills = &hills;
        record.movementDatas.lava = &lava;
        record.movementDatas.swamp = &swamp;
        record.Setup(nullptr, catalogues.assets);
        if constexpr (std::is_same_v<T, NPCData>) record.behaviourData = &behaviour;
        return record;
    }

    // The direction from the planet's centre to a tile's centre.
    Tile* TileAt(int index) const {
        const auto& tiles = planet.level->GroundTiles();
        return tiles[static_cast<std::size_t>(index) % tiles.size()]->GetComponent<Tile>();
    }
    engine::Vector3 TileDirection(int index) const { return TileAt(index)->center().Normalized(); }
    static void SetLayer(Tile* tile, int layer) { tile->gameObject()->SetLayer(layer); }

    // A pawn body as its template authors it: rigid body, capsule, parts; placed `height` above the
    // surface along `direction` and made a level element.
    // An inactive body with its parts, as a pawn template authors one.
    template <class P, class Actions, class Movement, class Inventory>
    static P* MakeBody(const std::string& name, engine::Transform* parent) {
        engine::GameObject* body = engine::GameObject::Create(name, parent);
        body->SetActive(false);
        body->SetLayer(PAWNS);
        auto* rigidbody = body->AddComponent<engine::Rigidbody>();
        rigidbody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetCenter({0, 1, 0});
        P* pawn = body->AddComponent<P>();
        body->AddComponent<PawnHealth>();
        body->AddComponent<PawnCombat>();
        body->AddComponent<Actions>();
        body->AddComponent<Movement>();
        body->AddComponent<Inventory>();
        pawn->attackableColliders.emplace_back(capsule);
        return pawn;
    }

    template <class P, class Actions, class Movement, class Inventory>
    P* MakePawn(PawnData& record, engine::Vector3 direction, float height = 0.1f) {
        P* pawn = MakeBody<P, Actions, Movement, Inventory>(record.pawnName, planet.root->transform());
        engine::GameObject* body = pawn->gameObject();
        const engine::Vector3 up = direction.Normalized();
        body->transform()->SetPositionAndRotation(up * (planetRadius + height), engine::Quaternion::FromToRotation({0, 1, 0}, up));
        body->SetActive(true);
        pawn->SetData(&record);
        planet.level->AddLevelElement(pawn);
        pawn->Initialize(planet.level);
        return pawn;
    }

    Player* MakePlayer(PawnData& record, engine::Vector3 direction, float height = 0.1f) {
        return MakePawn<Player, PlayerActions, PlayerMovement, PlayerInventory>(record, direction, height);
    }
    Enemy* MakeEnemy(NPCData& record, engine::Vector3 direction, float height = 0.1f) {
        return MakePawn<Enemy, NPCActions, NPCMovement, NPCInventory>(record, direction, height);
    }
    // An enemy body template (inactive, outside the level) for spawners' pools.
    static engine::GameObject* EnemyTemplate(const std::string& name) {
        return MakeBody<Enemy, NPCActions, NPCMovement, NPCInventory>(name, nullptr)->gameObject();
    }

    // Height of the body's feet above the planet's centre.
    static float Altitude(const Pawn* pawn) { return pawn->transform()->Position().Magnitude(); }
    // How far the body's up is from the planet's normal there, in degrees.
    static float Tilt(const Pawn* pawn) {
        return engine::Vector3::Angle(pawn->transform()->Up(), pawn->transform()->Position().Normalized());
    }

    float planetRadius = RADIUS;
    engine::test::TempFolder folder;
    qv::test::Catalogues catalogues;
    worldtest::HexPlanet planet;
    MovementData ground, water, hills, lava, swamp;
    NPCBehaviourData behaviour;
    engine::GameObject* skinTemplate = nullptr;
    engine::GameObject* toolTemplate = nullptr;
    ToolData* sword = nullptr;
    ToolData* axe = nullptr;
    ToolData* betterAxe = nullptr;
};

}  // namespace pawntest
