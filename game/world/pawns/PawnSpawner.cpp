/*
 * Runs waves of pawns from a sliding window of three shared copies: previous, current and next.
 * Initialize must come first: it drops the waves ruled out by the level's gangs and fills the
 * window. OnUpdate then releases at most one pawn a call, and the wave that releases its final
 * pawn moves the window on itself. Death listeners report back to the pawn's wave, whose
 * completion opens the gate for the following one. Waiting is kept in one time,
 * spawnAvailableTime, which waves and spawner both set.
 */
#include "world/pawns/PawnSpawner.h"

#include "engine/assets/TypeRegistry.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "world/level/Level.h"
#include "world/pawns/ISpawnerConstruction.h"
#include "world/pawns/Pawn.h"

#include <algorithm>

constexpr auto PawnSpawner::WaveData::Fields() {
    using engine::Field;
    using W = WaveData;
    return engine::FieldList(Field("pawnDatas", &W::pawnDatas), Field("spawnPoints", &W::spawnPoints),
                             Field("finishPreviousWave", &W::finishPreviousWave),
                             Field("randomizeSpawnPoints", &W::randomizeSpawnPoints), Field("pawns", &W::pawns),
                             Field("delay", &W::delay), Field("cooldown", &W::cooldown));
}

constexpr auto PawnSpawner::Fields() {
    return engine::FieldList(engine::Field("looping", &PawnSpawner::looping), engine::Field("waves", &PawnSpawner::waves));
}

using WaveData = PawnSpawner::WaveData;

// --- Waves ---------------------------------------------------------------------------------------

WaveData::WaveData(const WaveData& authored)
    : pawnDatas(authored.pawnDatas),
      spawnPoints(authored.spawnPoints),
      finishPreviousWave(authored.finishPreviousWave),
      randomizeSpawnPoints(authored.randomizeSpawnPoints),
      pawns(authored.pawns),
      delay(authored.delay),
      cooldown(authored.cooldown) {}

// Takes over the settings and resets the run-time state. The erase_if in PawnSpawner::Initialize
// shifts surviving waves with this operator, because a class that declares its own copying gets no
// implicit move. self is reset since it would otherwise name a copy that is not this object.
WaveData& WaveData::operator=(const WaveData& authored) {
    if (this == &authored) return *this;
    pawnDatas = authored.pawnDatas;
    spawnPoints = authored.spawnPoints;
    finishPreviousWave = authored.finishPreviousWave;
    randomizeSpawnPoints = authored.randomizeSpawnPoints;
    pawns = authored.pawns;
    delay = authored.delay;
    cooldown = authored.cooldown;
    finished = completed = lastWave = false;
    pawnSpawner = nullptr;
    nextWaveData = nullptr;
    pawnsTotal = pawnsSpawned = currentSpawnPoint = 0;
    activePawns.clear();
    availableSpawnPoints.clear();
    self.reset();
    return *this;
}

void WaveData::Initialize(PawnSpawner* spawner, WaveData* nextWave) {
    pawnSpawner = spawner;
    nextWaveData = nextWave;
    lastWave = nextWave == nullptr;
    // At least one pawn is due even from the default range of 0 to 0, so that the wave can finish.
    pawnsTotal = std::max(pawns.GetRandom(), 1);
    availableSpawnPoints = spawnPoints;
}

// An empty list or one of null records gives false, so such a wave is dropped even when no gang is
// disabled.
bool WaveData::IsSuitable(const std::vector<Gang>& disabledGangs) const {
    return std::any_of(pawnDatas.begin(), pawnDatas.end(), [&](const engine::Ref<PawnData>& data) {
        return data && std::find(disabledGangs.begin(), disabledGangs.end(), data->Gang()) == disabledGangs.end();
    });
}

PawnData* WaveData::DrawRecord() const {
    const std::vector<Gang>& disabled = pawnSpawner->DisabledGangs();
    if (disabled.empty()) {
        if (pawnDatas.empty()) return nullptr;
        return pawnDatas[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pawnDatas.size())))].Get();
    }
    std::vector<PawnData*> candidates;
    for (const auto& data : pawnDatas)
        if (data && std::find(disabled.begin(), disabled.end(), data->Gang()) == disabled.end()) candidates.push_back(data.Get());
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void WaveData::SpawnPawn(engine::Transform* parent) {
    PawnSpawner* spawner = pawnSpawner;
    PawnData* record = DrawRecord();
    Pawn* prefab = record && record->Prefab() ? record->Prefab()->GetComponent<Pawn>() : nullptr;
    // A null record or one without a Pawn prefab uses up no count: the spawner tries again after
    // 2, or shuts down when no wave lists a record.
    if (!prefab) {
        if (spawner->AnyWaveHasRecords())
            spawner->SetAvailabilityCooldown(2);
        else
            spawner->Disable();
        return;
    }
    // Kept alive through this call: SetWave below may move this wave out of the spawner's slots.
    const std::shared_ptr<WaveData> keep = self.lock();
    ++pawnsSpawned;
    finished = pawnsSpawned >= pawnsTotal;
    if (!finished) {
        spawner->SetAvailabilityCooldown(delay.GetRandom());
    } else {
        // A next wave that does not wait for deaths lets this one complete at its final release;
        // otherwise RemovePawn completes it. lastWave is tested first because nextWaveData is null
        // then. With a total of 3, pawns 1 and 2 set a delay and pawn 3 gets here.
        if (lastWave || !nextWaveData->finishPreviousWave) CompleteWave();
        spawner->SetWave(spawner->CurrentWave() + 1);
    }
    engine::GameObject* object = PoolManager::Spawn(prefab->gameObject(), pawnsTotal, 1);
    Pawn* body = object ? object->GetComponent<Pawn>() : nullptr;
    if (!body) return;
    activePawns.emplace_back(body);
    std::weak_ptr<WaveData> wave = self;
    engine::Ref<engine::GameObject> prefabObject = prefab->gameObject();
    engine::Ref<Pawn> bodyRef = body;
    // The wave is held weakly, so a pawn may outlive it: its bookkeeping is then skipped and the
    // body still goes back to the pool.
    body->OnDeathEvent().AddListener([wave, prefabObject, bodyRef](AttackType) {
        if (auto owner = wave.lock()) owner->RemovePawn(bodyRef.Get());
        if (bodyRef) PoolManager::Return(prefabObject.Get(), bodyRef->gameObject());
    });
    engine::Transform* point = GetSpawnPoint();
    body->transform()->SetParent(parent, true);
    body->transform()->SetPositionAndRotation(point->Position(), point->Rotation());
    body->SetData(record);
    Level* level = spawner->level.Get();
    if (level) level->AddLevelElement(body);
    body->Initialize(level);
}

// Random points are drawn without replacement: with three points, each serves once before the list
// is refilled. Otherwise they are taken in turn: 0, 1, 2, 0. With no points, or a null one chosen,
// the spawner's own transform serves.
engine::Transform* WaveData::GetSpawnPoint() {
    engine::Transform* fallback = pawnSpawner->transform();
    if (spawnPoints.empty()) return fallback;
    engine::Transform* chosen = nullptr;
    if (randomizeSpawnPoints) {
        if (availableSpawnPoints.empty()) availableSpawnPoints = spawnPoints;
        const int index = engine::Random::Range(0, static_cast<int>(availableSpawnPoints.size()));
        chosen = availableSpawnPoints[static_cast<std::size_t>(index)].Get();
        availableSpawnPoints.erase(availableSpawnPoints.begin() + index);
    } else {
        chosen = spawnPoints[static_cast<std::size_t>(currentSpawnPoint % static_cast<int>(spawnPoints.size()))].Get();
        ++currentSpawnPoint;
    }
    return chosen ? chosen : fallback;
}

void WaveData::RemovePawn(Pawn* pawn) {
    // Null references go too; a leftover one would keep the list from emptying and the wave from
    // completing.
    std::erase_if(activePawns, [pawn](const engine::Ref<Pawn>& p) { return !p || p.Get() == pawn; });
    if (finished && activePawns.empty() && (lastWave || (nextWaveData && nextWaveData->finishPreviousWave))) CompleteWave();
}

// Acts once: a last wave can arrive here at its final release and again when its pawns are dead.
// The cooldown is taken from the wave to come, not from this one.
void WaveData::CompleteWave() {
    if (completed) return;
    completed = true;
    if (!lastWave && nextWaveData && pawnSpawner) pawnSpawner->SetAvailabilityCooldown(nextWaveData->cooldown.GetRandom());
}

// --- Spawner -------------------------------------------------------------------------------------

const WaveData* PawnSpawner::GetWaveData(int index) const {
    if (waves.empty() || index < 0) return nullptr;
    // A looping list has no end: with 3 waves, index 4 gives wave 1, so a next wave is always
    // found.
    if (looping) return &waves[static_cast<std::size_t>(index) % waves.size()];
    return index < static_cast<int>(waves.size()) ? &waves[static_cast<std::size_t>(index)] : nullptr;
}

std::shared_ptr<WaveData> PawnSpawner::CopyOfWave(int index) const {
    const WaveData* authored = GetWaveData(index);
    if (!authored) return nullptr;
    auto copy = std::make_shared<WaveData>(*authored);
    // Lets death listeners find this copy without owning it. A wave repeated by looping gets a new
    // copy with its own counters.
    copy->self = copy;
    return copy;
}

bool PawnSpawner::AnyWaveHasRecords() const {
    return std::any_of(waves.begin(), waves.end(), [](const WaveData& w) {
        return std::any_of(w.pawnDatas.begin(), w.pawnDatas.end(), [](const auto& d) { return d != nullptr; });
    });
}

void PawnSpawner::Initialize(Level* newLevel) {
    level = newLevel;
    disabledGangs.clear();
    if (newLevel && newLevel->Data()) disabledGangs = newLevel->Data()->DisabledGangs();
    constructions = FindSpawnerConstructions(gameObject());
    subscriptions.clear();
    for (ISpawnerConstruction* construction : constructions)
        subscriptions.push_back(construction->OnCompleted().Subscribe([this] { CheckConstructions(); }));
    // Run once directly for constructions completed before the subscription; with none at all,
    // all_of is true and nothing is held back.
    CheckConstructions();
    // Unsuitable waves go before the first two copies are taken, so no copy names a dropped wave.
    std::erase_if(waves, [this](const WaveData& wave) { return !wave.IsSuitable(disabledGangs); });
    if (waves.empty()) {
        Disable();
        return;
    }
    // SetWave moves next into current, so the first wave has to wait in the next slot.
    nextWaveData = CopyOfWave(0);
    SetWave(0);
    subscriptions.push_back(EventManager::Events().StartGameSequenceFinished().Subscribe([this] {
        if (currentWaveData) SetAvailabilityCooldown(currentWaveData->delay.GetRandom());
    }));
    initialized = true;
}

void PawnSpawner::CheckConstructions() {
    constructionsCompleted = std::all_of(constructions.begin(), constructions.end(),
                                         [](const ISpawnerConstruction* c) { return c->Completed(); });
}

// An empty next slot means the list has run out: completed is set and currentWave keeps its last
// value. The following copy is made before Initialize, which needs its address and takes null to
// mean the last wave.
void PawnSpawner::SetWave(int index) {
    previousWaveData = currentWaveData;
    currentWaveData = nextWaveData;
    if (!currentWaveData) {
        completed = true;
        return;
    }
    currentWave = index;
    nextWaveData = CopyOfWave(index + 1);
    currentWaveData->Initialize(this, nextWaveData.get());
}

// Kept as a moment, not a countdown: at time 10 a cooldown of 3 gives 13, and a later call
// replaces it.
void PawnSpawner::SetAvailabilityCooldown(float cooldown) { spawnAvailableTime = engine::Time::Time() + cooldown; }

bool PawnSpawner::SpawnAvailable() const {
    return gameObject()->ActiveInHierarchy() && constructionsCompleted && !completed && currentWaveData &&
           (currentWave == 0 || !previousWaveData || previousWaveData->Completed()) &&
           engine::Time::Time() >= spawnAvailableTime;
}

void PawnSpawner::OnUpdate(float deltaTime) {
    (void)deltaTime;
    if (SpawnAvailable()) currentWaveData->SpawnPawn(transform());
}

void PawnSpawner::Disable() {
    if (initialized && level) level->ToggleLevelElement(this, false);
    // Cleared before SetActive, so that an OnDisable that follows does not toggle the level
    // element a second time.
    initialized = false;
    gameObject()->SetActive(false);
}

void PawnSpawner::OnEnable() {
    if (!initialized || !level) return;
    level->ToggleLevelElement(this, true);
    if (nextWaveData) spawnAvailableTime = engine::Time::Time() + nextWaveData->delay.GetRandom();
}

void PawnSpawner::OnDisable() {
    if (!initialized || !level) return;
    level->ToggleLevelElement(this, false);
}

QV_TYPE_FIELDS(PawnSpawner)
