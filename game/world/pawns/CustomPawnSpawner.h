#pragma once
// Keeps one particular NPC in the level: releases it, releases it again after each death when
// allowed, remembers its deaths and whether it was unlocked in the level save, can hold it locked
// (harmless, not attackable, standing still) until an authored event unlocks it, and then walks it
// along a path to its destination.

#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"
#include "foundation/KelvoEventDelayed.h"
#include "foundation/RangeF.h"
#include "world/level/ILevelElement.h"
#include "world/level/ISavableElement.h"
#include "world/pawns/PawnData.h"

#include <memory>
#include <vector>

class Pawn;
class ISpawnerConstruction;

class CustomPawnSpawner : public engine::Behaviour, public ILevelElement, public ISavableElement {
public:
    // Authored.
    int elementIndex = 0;
    engine::Ref<PawnData> pawnData;
    RangeF spawnDelay{0, 0};
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    bool respawn = true;
    RangeF respawnDelay{0, 0};
    bool lockedInitially = true;
    std::vector<engine::Ref<engine::Transform>> lockedSpawnPoints;
    std::vector<engine::Ref<engine::Transform>> destinationPath;
    KelvoEventDelayed onUnlock;
    engine::Event<> onUnlocked;
    engine::Event<> onDestinationReached;
    engine::Event<> onDeath;
    engine::Event<> onDied;

    // ILevelElement
    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return 0; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void Initialize(Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override { (void)deltaTime; }
    void OnFixedUpdate(float fixedDeltaTime) override { (void)fixedDeltaTime; }

    // ISavableElement
    int ElementIndex() const override { return elementIndex; }
    void SetElementIndex(int index) override { elementIndex = index; }

    void Unlock();
    void Kill();
    void SetAvailabilityCooldown(float cooldown);
    void SpawnPawn();

    // The delay of the unlock event list (its listeners are wired by code).
    float OnUnlockDelay() const { return onUnlock.eventDelay; }
    void SetOnUnlockDelay(float delay) { onUnlock.eventDelay = delay; }

    bool Unlocked() const { return unlocked; }
    bool Spawned() const { return spawned; }
    int Deaths() const { return deaths; }
    Pawn* CurrentPawn() const { return pawn.Get(); }

    static constexpr auto Fields();  // listed in CustomPawnSpawner.cpp
    using FieldsInSource = void;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool SpawnAvailable() const;
    void CheckConstructions();
    engine::Transform* GetSpawnPoint() const;
    void OnPawnDeath();
    // Switches the body's capsule, its skin's capsule and its attackable colliders.
    void ToggleColliders(Pawn* body, bool enable) const;
    static engine::Routine UnlockSequence(CustomPawnSpawner* self);

    engine::Ref<Level> level;
    engine::Ref<Pawn> pawn;
    int deaths = 0;
    float spawnAvailableTime = 0;
    bool spawned = false;
    bool unlocked = false;
    bool respawning = false;
    bool unavailable = false;
    bool constructionsCompleted = true;
    std::vector<ISpawnerConstruction*> constructions;
    std::vector<engine::Subscription> subscriptions;
    bool initialized = false;
};
