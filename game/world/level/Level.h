#pragma once
// The component on the root object of every level template (one planet). The level loader
// instantiates the template, calls Initialize once and, once the prop skins are loaded, Setup
// once. From then on the level is the one per-frame driver of its elements: every frame it calls
// OnUpdate on each of them, after all updates OnLateUpdate, and every fixed step OnFixedUpdate,
// each walk from the last entry of its list to the first. The list is gathered from the
// template's element objects (and the spawned player) and sorted once by ExecutionOrder, highest
// first; elements enabled or added later are appended and so run first.
//
// The level also spawns the player, moves the environment's skylight to its target, places its
// gameplay virtual camera (offset blended by the player's input, pivot turned by the camera type,
// fog multiplier from the player's movement) and cleans the object pools every 20 seconds.

#include "core/assets/LevelData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "features/economy/RefineryType.h"
#include "features/economy/ResourceType.h"
#include "presentation/camera/VirtualCameras.h"
#include "world/level/GroundTile.h"
#include "world/level/ILevelElement.h"
#include "world/level/ILevelPlayer.h"
#include "world/level/ILevelShark.h"
#include "world/level/Pathfinding.h"
#include "world/level/Planet.h"
#include "world/level/Prop.h"
#include "world/level/SkyboxData.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class NPC;
class Pawn;
class Player;
class Refinery;
class Resource;

class Level : public engine::Behaviour {
public:
    enum class LevelCameraType : std::int32_t { Correcting = 0, Locked = 1, Follow = 2 };

    static constexpr float POOL_CLEANUP_COOLDOWN = 20.0f;

    // Authored (and filled by the tools that prepare the template).
    std::vector<engine::Ref<engine::GameObject>> batchables;
    std::vector<engine::Ref<::Prop>> props;
    engine::Ref<SkyboxData> skybox;
    engine::Ref<::Planet> planet;
    engine::Ref<engine::Transform> cameraPivot;
    engine::Ref<engine::Transform> skylightTarget;
    std::vector<ResourceType> resourceTypesOnPlanet;
    engine::Ref<ILevelShark> shark;
    float sharkActivationDelay = 4;
    bool sharkEnabled = true;
    engine::Ref<GroundTile> playerSpawnTile;
    std::vector<engine::Ref<engine::Transform>> playerSpawnPoints;
    ::Pathfinding pathfinding;
    LevelCameraType levelCameraType = LevelCameraType::Correcting;
    // The level's virtual cameras, one per game state; they replace the rig's defaults while the
    // level lives.
    VirtualCameras levelCameras;
    std::vector<engine::Ref<engine::GameObject>> levelElementObjects;
    std::vector<engine::Ref<GroundTile>> groundTiles;

    // Extra camera offset (x and y are used); the inventory screen sets it.
    engine::Vector3 CustomCameraOffset = engine::Vector3::Zero();

    // Set-up, once per level object: stores the level's description, selects the planet's music,
    // applies the skybox, spawns the player, gathers, sorts and initialises the elements, takes
    // the pathfinding and schedules the first pool clean-up.
    void Initialize(int levelIndex, LevelData* levelData, bool activate);
    // Prop skins, prop orientations (seeded with the level index + 1) and static batches.
    void Setup();

    // Enable: appends the element unless it is in the update list; disable: removes it.
    void ToggleLevelElement(ILevelElement* levelElement, bool enable);
    // Appends the element unless it is in the list, only when its object is active in the
    // hierarchy.
    void AddLevelElement(ILevelElement* levelElement);

    // Pawns present in the level; they add themselves when initialised (no duplicate check) and
    // remove themselves when disabled.
    template <class P = Pawn>
    void AddActivePawn(P* pawn) {
        activePawns.push_back(engine::Ref<Pawn>(pawn));
    }
    template <class P = Pawn>
    void RemoveActivePawn(P* pawn) {
        const Pawn* target = pawn;
        const auto it = std::find_if(activePawns.begin(), activePawns.end(), [&](const engine::Ref<Pawn>& p) { return p.Get() == target; });
        if (it != activePawns.end()) activePawns.erase(it);
    }
    const std::vector<engine::Ref<Pawn>>& ActivePawns() const { return activePawns; }
    // Active pawns within the NPC's visibility range (squared distances), last pawn first; the
    // enemies leave out the NPC's gang and locked NPCs.
    std::vector<std::pair<Pawn*, float>> GetNearbyPawns(const NPC& npc) const;
    std::vector<std::pair<Pawn*, float>> GetNearbyEnemies(const NPC& npc) const;

    // The closest resource of the type whose object is active (with `onlyGatherable`, only one with
    // health left); ties go to the later one of the level's list. Null when there is none.
    Resource* GetClosestResource(engine::Vector3 worldPoint, ResourceType resourceType, bool onlyGatherable) const;
    // The closest refinery of the type whose object is active.
    Refinery* GetClosestRefinery(engine::Vector3 worldPoint, RefineryType refineryType) const;
    // The refinery type whose current products include the resource (None when none does).
    RefineryType GetRefineryTypeWithProduct(ResourceType productResourceType) const;
    // The level's resources and refineries by type, in order of discovery.
    const std::vector<std::pair<ResourceType, std::vector<engine::Ref<Resource>>>>& LevelResources() const { return levelResources; }
    const std::vector<std::pair<RefineryType, std::vector<engine::Ref<Refinery>>>>& LevelRefineries() const { return levelRefineries; }

    bool ContainsProp(const ::Prop* prop) const;
    void SetPropSkins();
    void SetPropOrientations();
    // Seeds the engine's random generator with the level index + 1.
    void ApplyRandomSeed() const;
    // Authoring: takes the pathfinding afresh and generates its nodes.
    void GenerateNodes();

    // Debug: every construction of the level is unlocked, given all its stages and completed in
    // the level record; the game record is written once and the scene restarts to show it.
    void CompleteAllConstructions();
    // Debug: every construction that can be built now (unlocked, not completed, active, and not
    // part of an unfinished construction) goes through its remaining stages; logs when none could.
    void CompleteNextConstructions();

    int Index() const { return index; }
    LevelData* Data() const { return data.Get(); }
    const std::vector<engine::Ref<::Prop>>& Props() const { return props; }
    const std::vector<engine::Ref<engine::GameObject>>& Batchables() const { return batchables; }
    ::Planet* Planet() const { return planet.Get(); }
    engine::Transform* CameraPivot() const { return cameraPivot.Get(); }
    const std::vector<ResourceType>& ResourceTypesOnPlanet() const { return resourceTypesOnPlanet; }
    float SharkActivationDelay() const { return sharkActivationDelay; }
    ILevelShark* Shark() const { return shark.Get(); }
    // Only when the level has a shark.
    bool SharkEnabled() const { return sharkEnabled && shark; }
    const std::vector<engine::Ref<GroundTile>>& GroundTiles() const { return groundTiles; }
    ::Pathfinding& Pathfinding() { return pathfinding; }
    // The spawned player pawn (as the pawn type that implements ILevelPlayer).
    template <class P = ::Player>
    P* Player() const {
        return dynamic_cast<P*>(player.Get());
    }
    engine::GameObject* PlayerObject() const { return playerObject.Get(); }
    engine::Vector3 PlayerPosition() const { return playerPosition; }
    int SpawnPointIndex() const { return spawnPointIndex; }
    VirtualCamera* GameplayCamera() const { return gameplayCamera.Get(); }
    float CameraOffsetTimeX() const { return cameraOffsetTimeX; }
    float CameraOffsetTimeY() const { return cameraOffsetTimeY; }
    float CameraRotationOffset() const { return cameraRotationOffset; }
    const std::vector<engine::Ref<ILevelElement>>& LevelElements() const { return levelElements; }
    const std::vector<engine::Ref<engine::GameObject>>& LevelElementObjects() const { return levelElementObjects; }

    static constexpr auto Fields();  // listed in Level.cpp
    using FieldsInSource = void;

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Transform* ChooseSpawnTransform();
    void SpawnPlayer();
    void GatherLevelElements();
    // The per-frame camera steps: fog multiplier, blended offset and rotation, pivot turn.
    void UpdateCamera(float deltaTime);
    void TurnCameraPivot(float deltaTime);

    int index = 0;
    engine::Ref<LevelData> data;
    engine::Ref<engine::Transform> skylightTransform;
    engine::Ref<VirtualCamera> gameplayCamera;
    std::vector<engine::Ref<Pawn>> activePawns;
    std::vector<engine::Ref<ILevelElement>> levelElements;
    std::vector<std::pair<ResourceType, std::vector<engine::Ref<Resource>>>> levelResources;
    std::vector<std::pair<RefineryType, std::vector<engine::Ref<Refinery>>>> levelRefineries;
    float cameraOffsetTimeX = 0;
    float cameraOffsetTimeY = 0;
    float cameraRotationOffset = 0;  // degrees from the player's heading to the pivot's, kept while standing
    float poolCleanupTime = 0;
    int spawnPointIndex = 0;
    engine::Ref<ILevelPlayer> player;
    engine::Ref<engine::GameObject> playerObject;
    engine::Vector3 playerPosition = engine::Vector3::Zero();
};
