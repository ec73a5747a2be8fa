/*
 * Runs a level from spawn to save. Initialize spawns the player, gathers the elements of
 * levelElementObjects into one sorted list, fills the resource and refinery tables and initialises
 * the elements. After that Update, LateUpdate and FixedUpdate walk the list from its end. Update
 * also places the skylight and the camera, LateUpdate cleans the pools at intervals, and
 * FixedUpdate records the player's position. Elements join and leave the list through
 * ToggleLevelElement, while the closest-item queries read the tables.
 */
#include "world/level/Level.h"

#include "engine/assets/TypeRegistry.h"

#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/StaticBatching.h"
#include "features/economy/Construction.h"
#include "features/economy/Refinery.h"
#include "features/economy/Resource.h"
#include "foundation/CollectionExt.h"
#include "engine/math/Mathf.h"
#include "presentation/camera/CameraManager.h"
#include "world/pawns/MovementData.h"
#include "world/level/EnvironmentManager.h"
#include "world/level/WorldServices.h"
#include "world/pawns/NearbyPawns.h"

constexpr auto Level::Fields() {
    using engine::Field;
    using L = Level;
    return engine::FieldList(
        Field("batchables", &L::batchables), Field("props", &L::props), Field("skybox", &L::skybox),
        Field("planet", &L::planet), Field("cameraPivot", &L::cameraPivot), Field("skylightTarget", &L::skylightTarget),
        Field("resourceTypesOnPlanet", &L::resourceTypesOnPlanet), Field("shark", &L::shark), Field("sharkActivationDelay", &L::sharkActivationDelay),
        Field("sharkEnabled", &L::sharkEnabled), Field("playerSpawnTile", &L::playerSpawnTile),
        Field("playerSpawnPoints", &L::playerSpawnPoints), Field("pathfinding", &L::pathfinding),
        Field("levelCameraType", &L::levelCameraType), Field("levelCameras", &L::levelCameras),
        Field("levelElementObjects", &L::levelElementObjects),
        Field("groundTiles", &L::groundTiles));
}

void Level::Initialize(int levelIndex, LevelData* levelData, bool activate) {
    data = engine::Ref<LevelData>(levelData);
    index = levelIndex;
    if (levelData) gameObject()->name = levelData->name;
    gameObject()->SetActive(activate);

    if (const ::Planet* body = planet.Get()) WorldServices::SelectPlaylist(body->PlanetType());

    if (const SkyboxData* sky = skybox.Get()) sky->Apply();
    if (skylightTarget)
        if (const EnvironmentManager* environments = EnvironmentManager::I(); environments && environments->Skylight())
            skylightTransform = engine::Ref<engine::Transform>(environments->Skylight()->transform());

    // Comes before the gathering because it appends the player to levelElementObjects; that way
    // the player is collected, sorted and initialised like the rest.
    SpawnPlayer();
    GatherLevelElements();
    // Walks from the back, so the elements with the lowest ExecutionOrder are initialised first
    // and the pawns after them.
    for (int i = static_cast<int>(levelElements.size()) - 1; i >= 0; --i)
        if (ILevelElement* element = levelElements[static_cast<std::size_t>(i)].Get()) element->Initialize(this);

    if (const CameraManager* rig = CameraManager::I())
        if (GameCamera* worldCamera = rig->WorldCamera()) worldCamera->CameraStates().SetVirtualCameras(levelCameras);
    gameplayCamera = engine::Ref<VirtualCamera>(levelCameras.GetVirtualCamera(GameState::Gameplay));

    pathfinding.Initialize(this, false);
    poolCleanupTime = engine::Time::Time() + POOL_CLEANUP_COOLDOWN;
}

engine::Transform* Level::ChooseSpawnTransform() {
    // A reference, so the -1 below clears the shared request and it counts for one spawn. With two
    // spawn points a request of 2 is out of range: it is still cleared and kept in
    // spawnPointIndex, and the spawn tile is tried next.
    int& pending = WorldServices::SpawnPointIndex();
    if (pending >= 0) {
        spawnPointIndex = pending;
        pending = -1;
        if (spawnPointIndex < static_cast<int>(playerSpawnPoints.size()))
            if (engine::Transform* point = playerSpawnPoints[static_cast<std::size_t>(spawnPointIndex)].Get()) return point;
    }
    if (const GroundTile* tile = playerSpawnTile.Get())
        if (engine::Transform* point = tile->PawnSpawnPoint()) return point;
    return transform();
}

void Level::SpawnPlayer() {
    engine::Transform* spawn = ChooseSpawnTransform();
    const AssetManager* manager = AssetManager::I();
    const AssetData* assets = manager ? manager->Assets() : nullptr;
    const engine::GameObject* prefab = assets ? assets->PlayerPrefab() : nullptr;
    if (!prefab) {
        engine::Debug::LogWarning("The level has no player template to spawn", this);
        return;
    }
    engine::GameObject* spawned = engine::Instantiate(prefab, spawn->Position(), spawn->Rotation(), transform());
    if (!spawned) return;
    playerObject = engine::Ref<engine::GameObject>(spawned);
    // An object without this interface is still kept as playerObject and gathered later, but
    // UpdateCamera then returns early.
    ILevelPlayer* levelPlayer = spawned->GetComponent<ILevelPlayer>();
    player = engine::Ref<ILevelPlayer>(levelPlayer);
    if (levelPlayer) levelPlayer->SetData(assets->PlayerData());
    else engine::Debug::LogWarning("The player template has no player pawn", spawned);
    levelElementObjects.push_back(playerObject);
    playerPosition = spawned->transform()->Position();
}

namespace {

// The table is a list of pairs searched in order. New types go to the end, so it keeps the order
// in which the types were first met.
template <class Key, class T>
void AddByType(std::vector<std::pair<Key, std::vector<engine::Ref<T>>>>& table, Key key, T* item) {
    auto it = std::find_if(table.begin(), table.end(), [key](const auto& entry) { return entry.first == key; });
    if (it == table.end()) {
        table.emplace_back(key, std::vector<engine::Ref<T>>{});
        // Adding an entry may move the table's storage and invalidate the iterator, so it is taken
        // anew from the end.
        it = std::prev(table.end());
    }
    it->second.emplace_back(item);
}

template <class Key, class T, class Accept>
T* Closest(const std::vector<std::pair<Key, std::vector<engine::Ref<T>>>>& table, Key key, engine::Vector3 point, Accept accept) {
    auto it = std::find_if(table.begin(), table.end(), [key](const auto& entry) { return entry.first == key; });
    if (it == table.end()) return nullptr;
    T* best = nullptr;
    float bestDistance = 3.4028235e38f;
    const auto& list = it->second;
    // Going from the back with a strict comparison, the later of two equally close items in the
    // list wins.
    for (auto i = list.rbegin(); i != list.rend(); ++i) {
        T* item = i->Get();
        if (!item || !item->gameObject()->ActiveInHierarchy() || !accept(*item)) continue;
        const float distance = (item->transform()->Position() - point).SqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = item;
        }
    }
    return best;
}

}  // namespace

Resource* Level::GetClosestResource(engine::Vector3 worldPoint, ResourceType resourceType, bool onlyGatherable) const {
    return Closest(levelResources, resourceType, worldPoint,
                   [onlyGatherable](const Resource& r) { return !onlyGatherable || r.HealthCurrent() > 0; });
}

Refinery* Level::GetClosestRefinery(engine::Vector3 worldPoint, RefineryType refineryType) const {
    return Closest(levelRefineries, refineryType, worldPoint, [](const Refinery&) { return true; });
}

RefineryType Level::GetRefineryTypeWithProduct(ResourceType productResourceType) const {
    for (const auto& [type, list] : levelRefineries) {
        // The first refinery stands for its type, which holds as long as refineries of one type
        // make the same products. A type whose first entry is gone is passed over.
        const Refinery* first = list.empty() ? nullptr : list.front().Get();
        const RefineryData* data = first ? first->RefineryData() : nullptr;
        const std::vector<ProductInfo>* products = data ? data->GetProductsCurrent() : nullptr;
        if (!products) continue;
        for (const ProductInfo& product : *products)
            if (product.productData && product.productData->ResourceData() &&
                product.productData->ResourceData()->Type() == productResourceType)
                return type;
    }
    return RefineryType::None;
}

void Level::GatherLevelElements() {
    for (const auto& ref : levelElementObjects) {
        const engine::GameObject* object = ref.Get();
        if (!object) continue;
        for (ILevelElement* element : object->GetComponents<ILevelElement>()) {
            CollectionExt::AddIfNotContains(levelElements, engine::Ref<ILevelElement>(element));
            if (Resource* resource = object->GetComponent<Resource>())
                if (const ResourceData* data = resource->ResourceData()) AddByType(levelResources, data->Type(), resource);
            if (Refinery* refinery = object->GetComponent<Refinery>())
                if (const RefineryData* data = refinery->RefineryData()) AddByType(levelRefineries, data->RefineryType(), refinery);
        }
    }
    // Highest order first, ties in gathering order: a tree with 0, the player with 1 and a rock
    // with 0 become player, tree, rock. As the walks start at the end, the calls go rock, tree,
    // player.
    std::stable_sort(levelElements.begin(), levelElements.end(), [](const auto& a, const auto& b) {
        const int orderA = a ? a->ExecutionOrder() : 0;
        const int orderB = b ? b->ExecutionOrder() : 0;
        return orderA > orderB;
    });
}

// Skins and orientations have to be settled before the batching, because static batching merges
// the meshes as they are placed at that moment.
void Level::Setup() {
    SetPropSkins();
    SetPropOrientations();
    std::vector<engine::GameObject*> objects;
    objects.reserve(batchables.size());
    for (const auto& ref : batchables)
        if (engine::GameObject* object = ref.Get()) objects.push_back(object);
    engine::StaticBatching::Combine(objects, gameObject());
}

void Level::SetPropSkins() {
    for (const auto& ref : props)
        if (::Prop* prop = ref.Get()) prop->SetCurrentSkin();
}

void Level::SetPropOrientations() {
    // Seeding right before the loop makes the draws in SetOrientation repeat from run to run,
    // provided the props keep their order.
    ApplyRandomSeed();
    for (const auto& ref : props)
        if (::Prop* prop = ref.Get()) prop->SetOrientation();
}

// Level 0 seeds with 1, level 4 with 5. The generator is shared, so draws made elsewhere
// afterwards follow from this seed too.
void Level::ApplyRandomSeed() const { engine::Random::InitState(index + 1); }

void Level::GenerateNodes() {
    pathfinding.Initialize(this, true);
    pathfinding.GenerateNodes();
}

std::vector<std::pair<Pawn*, float>> Level::GetNearbyPawns(const NPC& npc) const { return NearbyPawns::GetNearbyPawns(*this, npc); }

std::vector<std::pair<Pawn*, float>> Level::GetNearbyEnemies(const NPC& npc) const {
    return NearbyPawns::GetNearbyEnemies(*this, npc);
}

bool Level::ContainsProp(const ::Prop* prop) const {
    return std::any_of(props.begin(), props.end(), [prop](const auto& p) { return p.Get() == prop; });
}

// New entries go to the end without another sort, whatever their ExecutionOrder, so the next walk
// reaches them first. Adding an element twice or removing an absent one changes nothing.
void Level::ToggleLevelElement(ILevelElement* levelElement, bool enable) {
    if (!levelElement) return;
    const auto it = std::find_if(levelElements.begin(), levelElements.end(),
                                 [levelElement](const auto& e) { return e.Get() == levelElement; });
    if (enable) {
        if (it == levelElements.end()) levelElements.emplace_back(levelElement);
    } else if (it != levelElements.end()) {
        levelElements.erase(it);
    }
}

void Level::AddLevelElement(ILevelElement* levelElement) {
    if (!levelElement) return;
    const engine::GameObject* object = levelElement->SceneObject();
    // An inactive object stays out here; its own enable hook adds it once it becomes active.
    if (!object || !object->ActiveInHierarchy()) return;
    ToggleLevelElement(levelElement, true);
}

// The walks read the entry at the current index at every step, so an element may remove itself
// during its own call; an index at or past the current count (more was removed) is skipped.
void Level::Update() {
    const float deltaTime = engine::Time::DeltaTime();
    for (int i = static_cast<int>(levelElements.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(levelElements.size())) continue;
        if (ILevelElement* element = levelElements[static_cast<std::size_t>(i)].Get()) element->OnUpdate(deltaTime);
    }
    // Done after the elements' updates, so the skylight and the camera use the poses of this
    // frame.
    if (const engine::Transform* target = skylightTarget.Get())
        if (engine::Transform* skylight = skylightTransform.Get())
            skylight->SetPositionAndRotation(target->Position(), target->Rotation());
    UpdateCamera(deltaTime);
}

void Level::UpdateCamera(float deltaTime) {
    VirtualCamera* camera = gameplayCamera.Get();
    const ILevelPlayer* levelPlayer = player.Get();
    if (!camera || !levelPlayer) return;
    const MovementData* movementData = levelPlayer->CameraMovementData();
    if (!movementData) return;
    const Orientation& down = movementData->CameraOrientationDown();
    const Orientation& up = movementData->CameraOrientationUp();

    if (const CameraManager* rig = CameraManager::I())
        if (GameCamera* worldCamera = rig->WorldCamera()) worldCamera->FogDistanceMultiplier = movementData->FogDistanceMultiplier();

    // The joystick's right and up push the camera toward the "up" orientation, left and down
    // toward the "down" one; both blends ease at the movement's camera offset speed.
    const float k = movementData->CameraOffsetSpeed() * deltaTime;
    const engine::Vector3 input = levelPlayer->InputDirection();
    // Maps input from -1..1 to 0..1, so a released stick aims for the middle, 0.5. With k at 0.1,
    // full right moves the blend from 0.5 to 0.55 in one frame.
    cameraOffsetTimeX = engine::Mathf::Lerp(cameraOffsetTimeX, (input.x + 1) * 0.5f, k);
    cameraOffsetTimeY = engine::Mathf::Lerp(cameraOffsetTimeY, (input.z + 1) * 0.5f, k);
    const float tx = engine::Mathf::Clamp01(cameraOffsetTimeX);
    const float ty = engine::Mathf::Clamp01(cameraOffsetTimeY);

    const engine::Vector3 d = down.Offset(), u = up.Offset(), c = CustomCameraOffset;
    const float radius = planet ? planet->Radius() : 0.0f;
    // Sideways the x blend counts, for height and depth the y blend. The custom offset belongs to
    // the up end, so it fades in with the blend. Heights 10 and 14, no custom offset, a blend of
    // 0.5 and a radius of 30 give 12 + 30 = 42.
    const engine::Vector3 position{d.x + (u.x + c.x - d.x) * tx, d.y + (u.y + c.y - d.y) * ty + radius, d.z + (u.z - d.z) * ty};
    const engine::Vector3 a = down.Angles(), b = up.Angles();
    const engine::Quaternion rotation = engine::Quaternion::Euler(a.x + (b.x - a.x) * ty, a.y + (b.y - a.y) * tx, 0);
    camera->transform()->SetLocalPositionAndRotation(position, rotation);

    TurnCameraPivot(deltaTime);
}

void Level::TurnCameraPivot(float deltaTime) {
    engine::Transform* pivot = cameraPivot.Get();
    const engine::GameObject* object = playerObject.Get();
    if (!pivot || !object) return;
    const engine::Transform* body = object->transform();
    const engine::Vector3 playerUp = body->Up();
    const engine::Vector3 playerForward = body->Forward();
    switch (levelCameraType) {
        case LevelCameraType::Follow:
            pivot->SetRotation(engine::Quaternion::LookRotation(playerForward, playerUp));
            break;
        case LevelCameraType::Locked:
            // Aligns the up axis without using the player's heading, so a turn on the spot leaves
            // the view alone.
            pivot->SetUp(playerUp);
            break;
        // The player is used without a null check because UpdateCamera has already returned when
        // it is missing. While the player stands, cameraRotationOffset records the pivot's angle
        // to the heading; while it moves, that angle is held: 30 degrees off at the last standing
        // frame stays 30 degrees off through the turns.
        case LevelCameraType::Correcting:
            // A player carried by a raft or a ship is followed as one that walks.
            if (player->MoveVelocity() == engine::Vector3::Zero() && !player->Carried()) {
                // Standing: ease toward the frame given by the player's up alone, and remember
                // how far that leaves the pivot from the player's heading.
                const engine::Quaternion remembered = pivot->Rotation();
                // The pivot serves as scratch space: it is tilted to read the forward direction it
                // would then have, and the eased rotation replaces this one below.
                pivot->SetUp(playerUp);
                const engine::Quaternion target = engine::Quaternion::LookRotation(pivot->Forward(), playerUp);
                // deltaTime is used as the share of the remaining turn: a frame of 0.02 covers 2
                // percent of it, so the pivot slows as it gets near.
                pivot->SetRotation(engine::Quaternion::Slerp(remembered, target, deltaTime));
                cameraRotationOffset = engine::Vector3::SignedAngle(playerForward, pivot->Forward(), playerUp);
            } else {
                pivot->SetRotation(engine::Quaternion::AngleAxis(cameraRotationOffset, playerUp) *
                                   engine::Quaternion::LookRotation(playerForward, playerUp));
            }
            break;
    }
}

void Level::LateUpdate() {
    const float deltaTime = engine::Time::DeltaTime();
    for (int i = static_cast<int>(levelElements.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(levelElements.size())) continue;
        if (ILevelElement* element = levelElements[static_cast<std::size_t>(i)].Get()) element->OnLateUpdate(deltaTime);
    }
    if (poolCleanupTime < engine::Time::Time()) {
        // Counted from now and not from the missed deadline, so a long pause leads to one cleaning
        // and not several in a row.
        poolCleanupTime = engine::Time::Time() + POOL_CLEANUP_COOLDOWN;
        PoolManager::CleanPools();
    }
}

void Level::FixedUpdate() {
    const float fixedDeltaTime = engine::Time::FixedDeltaTime();
    for (int i = static_cast<int>(levelElements.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(levelElements.size())) continue;
        if (ILevelElement* element = levelElements[static_cast<std::size_t>(i)].Get()) element->OnFixedUpdate(fixedDeltaTime);
    }
    // Refreshed after the elements' fixed updates, so between two steps readers get the position
    // of the last one.
    if (const engine::GameObject* object = playerObject.Get()) playerPosition = object->transform()->Position();
}

// Changes the saved records and not the live constructions, then restarts the scene. The save has
// to come before the restart.
void Level::CompleteAllConstructions() {
    for (int i = static_cast<int>(levelElementObjects.size()) - 1; i >= 0; --i) {
        const engine::GameObject* object = levelElementObjects[static_cast<std::size_t>(i)].Get();
        const Construction* construction = object ? object->GetComponent<Construction>() : nullptr;
        if (!construction) continue;
        const int element = construction->ElementIndex();
        auto record = Save::GameData().CurrentLevelData();
        record->UnlockConstruction(element, false);
        record->SetConstructionData(element, construction->StageCount(), construction->CurrentResources(), false);
        record->CompleteConstruction(element, false);
    }
    Save::GameData().Save();
    WorldServices::RestartScene();
}

void Level::CompleteNextConstructions() {
    bool any = false;
    for (int i = static_cast<int>(levelElementObjects.size()) - 1; i >= 0; --i) {
        const engine::GameObject* object = levelElementObjects[static_cast<std::size_t>(i)].Get();
        Construction* construction = object ? object->GetComponent<Construction>() : nullptr;
        // Unlike CompleteAllConstructions, this works on the live objects and takes those that are
        // unlocked, unfinished and enabled.
        if (!construction || !construction->Unlocked() || construction->Completed() || !construction->IsActiveAndEnabled()) continue;
        // A part of a construction is built only once the construction around it is complete.
        const engine::Transform* parent = construction->transform()->Parent();
        // The search starts at the parent, since from the object itself it would find this very
        // construction.
        const Construction* outer = parent ? parent->gameObject()->GetComponentInParent<Construction>() : nullptr;
        if (outer && !outer->Completed()) continue;
        any = true;
        // Counted before the loop, so it does not shift if CompleteStage moves CurrentStage: 4
        // stages with CurrentStage at 1 give 3 calls.
        const int remaining = construction->StageCount() - construction->CurrentStage();
        for (int stage = 0; stage < remaining; ++stage) construction->CompleteStage();
    }
    if (!any) engine::Debug::Log("The level might have been completed!");
}

QV_TYPE_FIELDS(Level)
