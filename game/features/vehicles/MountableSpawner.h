#pragma once
// Places rafts on the planet, usually beside a raft refinery: restores the saved rafts of its
// record at start, makes new ones (from authored event lists such as the refinery's) and keeps
// at most five, destroying the oldest when a sixth is made.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/ISavableElement.h"
#include "world/level/LevelElementBehaviour.h"

#include <map>
#include <vector>

class Mountable;
class MountableData;

class MountableSpawner : public LevelElementBehaviour, public ISavableElement {
public:
    static constexpr float MAX_MOUNTABLES = 5.0f;

    int elementIndex = 0;
    engine::Ref<::MountableData> mountableData;
    float closestMountableAllowed = 5;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    AuthoredEvent onMountableSpawned;

    // Without data the spawner switches itself off and stays uninitialised.
    void Initialize(::Level* level) override;
    // A new raft, saved with its pose and added to the spawner's record.
    void SpawnMountable();
    // The raft of that index (its saved pose, else a spawn point); none when it exists already.
    Mountable* SpawnMountable(int mountableIndex);
    void RemoveMountable(int index);
    // False while a raft of this spawner lies nearer than closestMountableAllowed.
    bool SpawnerAvailable() const;

    int ElementIndex() const override { return elementIndex; }
    void SetElementIndex(int index) override { elementIndex = index; }
    const std::map<int, engine::Ref<Mountable>>& Mountables() const { return mountables; }

    static constexpr auto Fields();  // listed in MountableSpawner.cpp
    using FieldsInSource = void;

private:
    std::map<int, engine::Ref<Mountable>> mountables;
};
