#pragma once
// Releases NPCs in waves: each wave draws a number of pawns, gives each a random record of its
// list (skipping gangs the level disables) and places it at one of its spawn points, with delays
// between pawns and cooldowns between waves; a wave may wait until the previous one is dead, and
// the list may loop. Nothing is released until every construction above the spawner is completed.

#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"
#include "foundation/RangeF.h"
#include "foundation/RangeI.h"
#include "world/level/ILevelElement.h"
#include "world/pawns/Gang.h"
#include "world/pawns/PawnData.h"

#include <memory>
#include <vector>

class Pawn;
class PawnSpawner;
class ISpawnerConstruction;

class PawnSpawner : public engine::Behaviour, public ILevelElement {
public:
    class WaveData {
    public:
        // Authored.
        std::vector<engine::Ref<PawnData>> pawnDatas;
        std::vector<engine::Ref<engine::Transform>> spawnPoints;
        bool finishPreviousWave = true;
        bool randomizeSpawnPoints = true;
        RangeI pawns{0, 0};
        RangeF delay{0, 0};
        RangeF cooldown{0, 0};

        WaveData() = default;
        // A fresh run-time copy of an authored wave: its settings, with empty lists and counters.
        WaveData(const WaveData& authored);
        WaveData& operator=(const WaveData& authored);

        void Initialize(PawnSpawner* spawner, WaveData* nextWave);
        void SpawnPawn(engine::Transform* parent);
        engine::Transform* GetSpawnPoint();
        void RemovePawn(Pawn* pawn);
        void CompleteWave();
        bool IsSuitable(const std::vector<Gang>& disabledGangs) const;

        const std::vector<engine::Ref<engine::Transform>>& SpawnPoints() const { return spawnPoints; }
        bool Finished() const { return finished; }
        bool Completed() const { return completed; }
        int PawnsTotal() const { return pawnsTotal; }
        int PawnsSpawned() const { return pawnsSpawned; }
        const std::vector<engine::Ref<Pawn>>& ActivePawns() const { return activePawns; }

        static constexpr auto Fields();  // listed in PawnSpawner.cpp
        using FieldsInSource = void;

    private:
        friend class PawnSpawner;
        PawnData* DrawRecord() const;

        bool finished = false;
        bool completed = false;
        PawnSpawner* pawnSpawner = nullptr;
        WaveData* nextWaveData = nullptr;
        bool lastWave = false;
        int pawnsTotal = 0;
        int pawnsSpawned = 0;
        std::vector<engine::Ref<Pawn>> activePawns;
        int currentSpawnPoint = 0;
        std::vector<engine::Ref<engine::Transform>> availableSpawnPoints;
        std::weak_ptr<WaveData> self;  // the shared copy this wave lives in (for death listeners)
    };

    // Authored.
    bool looping = true;
    std::vector<WaveData> waves;

    // ILevelElement
    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return 0; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void Initialize(Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override { (void)deltaTime; }
    void OnFixedUpdate(float fixedDeltaTime) override { (void)fixedDeltaTime; }

    const WaveData* GetWaveData(int index) const;
    void SetWave(int index);
    void SetAvailabilityCooldown(float cooldown);
    void Disable();

    bool Completed() const { return completed; }
    int CurrentWave() const { return currentWave; }
    const std::vector<Gang>& DisabledGangs() const { return disabledGangs; }
    const WaveData* CurrentWaveData() const { return currentWaveData.get(); }
    float SpawnAvailableTime() const { return spawnAvailableTime; }

    static constexpr auto Fields();  // listed in PawnSpawner.cpp
    using FieldsInSource = void;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool SpawnAvailable() const;
    void CheckConstructions();
    std::shared_ptr<WaveData> CopyOfWave(int index) const;
    bool AnyWaveHasRecords() const;

    engine::Ref<Level> level;
    float spawnAvailableTime = 0;
    bool constructionsCompleted = true;
    std::vector<ISpawnerConstruction*> constructions;
    std::vector<engine::Subscription> subscriptions;
    std::shared_ptr<WaveData> nextWaveData;
    std::shared_ptr<WaveData> currentWaveData;
    std::shared_ptr<WaveData> previousWaveData;
    bool initialized = false;
    bool completed = false;
    int currentWave = 0;
    std::vector<Gang> disabledGangs;
};
