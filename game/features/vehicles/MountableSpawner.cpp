/*
 * Creates rafts and tracks them by index, the same key their saved records use. Both the restore
 * at start and the making of a new raft go through the indexed SpawnMountable, which holds the
 * limit and the placement rules. The version without arguments picks the index and writes to the
 * save only once the raft exists. SpawnerAvailable reads the current positions of the tracked
 * rafts.
 */
#include "features/vehicles/MountableSpawner.h"

#include "core/PoolManager.h"
#include "core/save/Save.h"
#include "foundation/CollectionExt.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/MountableData.h"
#include "world/level/Level.h"

void MountableSpawner::Initialize(::Level* level) {
    LevelElementBehaviour::Initialize(level);
    // The flag stays false until the saved rafts are back, and for good when there is no data.
    SetInitialized(false);
    if (!mountableData) {
        gameObject()->SetActive(false);
        return;
    }
    // This is a copy, so changes to the record during spawning cannot disturb the loop.
    const std::vector<int> indexes =
        Save::GameData().CurrentLevelData()->GetMountableSpawnerSaveData(elementIndex)->MountableIndexes();
    // The test runs before the decrement, so an empty list is skipped and the unsigned counter
    // never indexes out of range; three entries are visited as 2, 1, 0.
    for (auto i = indexes.size(); i-- > 0;) SpawnMountable(indexes[i]);
    SetInitialized(true);
}

void MountableSpawner::SpawnMountable() {
    auto level = Save::GameData().CurrentLevelData();
    // One past the highest index gives a new key: after 7 comes 8.
    const int index = level->GetHighestMountableIndex() + 1;
    Mountable* raft = SpawnMountable(index);
    // When nothing was spawned, nothing is written to the save.
    if (!raft) return;
    level = Save::GameData().CurrentLevelData();
    level->UpdateMountable(index, raft->transform()->Position(), raft->transform()->Rotation());
    level->AddMountableSpawnerMountable(elementIndex, index);
}

Mountable* MountableSpawner::SpawnMountable(int mountableIndex) {
    // An index already in the map yields null and leaves the existing raft alone.
    if (mountables.contains(mountableIndex)) return nullptr;
    ::MountableData* data = mountableData.Get();
    Mountable* bodyTemplate = data && data->mountablePrefab ? data->mountablePrefab->GetComponent<Mountable>() : nullptr;
    if (!bodyTemplate) return nullptr;
    if (static_cast<float>(mountables.size()) >= MAX_MOUNTABLES) {
        // The oldest raft (smallest index) makes room.
        Mountable* oldest = nullptr;
        for (const auto& [index, ref] : mountables)
            if (Mountable* raft = ref.Get(); raft && (!oldest || raft->Index() < oldest->Index())) oldest = raft;
        // If none of the references resolves to a raft, the entry with the smallest key is dropped
        // instead, as the map is ordered by index.
        if (oldest) oldest->Kill(true);
        else mountables.erase(mountables.begin());
    }
    Mountable* raft = PoolManager::Spawn(bodyTemplate, 1, 1);
    if (!raft) return nullptr;
    raft->transform()->SetParent(transform(), true);
    const auto record = Save::GameData().CurrentLevelData()->GetMountableSaveData(mountableIndex);
    const engine::Vector3 saved = record->Position();
    // A saved position of exactly zero counts as no saved pose, which is the case that sends a
    // raft to a spawn point.
    if (saved.x != 0 || saved.y != 0 || saved.z != 0) {
        raft->transform()->SetPositionAndRotation(saved, record->Rotation());
    } else {
        std::vector<engine::Transform*> points;
        for (const auto& ref : spawnPoints)
            if (engine::Transform* point = ref.Get()) points.push_back(point);
        // Empty references were filtered out above; with no point left, the spawner's own pose is
        // used.
        engine::Transform* point = points.empty() ? transform() : CollectionExt::GetRandomElement(points);
        raft->transform()->SetPositionAndRotation(point->Position(), point->Rotation());
    }
    // Pose and data are in place before Initialize runs. The raft enters the map before the event
    // fires, so listeners already find it there.
    raft->SetData(data);
    ::Level* level = StoredLevel();
    if (level) level->AddLevelElement(raft);
    raft->Initialize(level);
    raft->Setup(this, mountableIndex);
    mountables[mountableIndex] = raft;
    onMountableSpawned.Invoke();
    return raft;
}

void MountableSpawner::RemoveMountable(int index) { mountables.erase(index); }

bool MountableSpawner::SpawnerAvailable() const {
    const engine::Vector3 here = transform()->Position();
    // Squared distances spare a square root: with the default 5 the limit is 25, so a raft 4 units
    // away (16) blocks the place and one exactly 5 away does not.
    const float limit = closestMountableAllowed * closestMountableAllowed;
    for (const auto& [index, ref] : mountables)
        if (const Mountable* raft = ref.Get(); raft && (raft->transform()->Position() - here).SqrMagnitude() < limit)
            return false;
    return true;
}

#include "engine/assets/TypeRegistry.h"

constexpr auto MountableSpawner::Fields() {
    using engine::Field;
    using S = MountableSpawner;
    // The map of rafts is not listed; Initialize rebuilds it from the save.
    return engine::FieldList(Field("elementIndex", &S::elementIndex), Field("mountableData", &S::mountableData),
                             Field("closestMountableAllowed", &S::closestMountableAllowed),
                             Field("spawnPoints", &S::spawnPoints), Field("onMountableSpawned", &S::onMountableSpawned));
}
QV_TYPE_FIELDS(MountableSpawner)
