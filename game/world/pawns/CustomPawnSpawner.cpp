/*
 * Runs the life of a single pawn at a time: wait, release, death, wait again. Initialize restores
 * the unlocked state and death count from the save, and OnUpdate then releases a pawn whenever
 * SpawnAvailable agrees. The pawn's death event leads back to OnPawnDeath, which frees the slot
 * and starts the next delay. Unlock changes where pawns appear and, through a coroutine, frees a
 * pawn that is already out.
 */
#include "world/pawns/CustomPawnSpawner.h"

#include "engine/assets/TypeRegistry.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/save/Save.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "world/level/Level.h"
#include "world/pawns/ApproachBehaviour.h"
#include "world/pawns/ISpawnerConstruction.h"
#include "world/pawns/LockedBehaviour.h"
#include "world/pawns/NPC.h"
#include "world/pawns/PawnSkin.h"

#include <algorithm>

constexpr auto CustomPawnSpawner::Fields() {
    using engine::Field;
    using C = CustomPawnSpawner;
    return engine::FieldList(Field("elementIndex", &C::elementIndex), Field("pawnData", &C::pawnData),
                             Field("spawnDelay", &C::spawnDelay), Field("spawnPoints", &C::spawnPoints),
                             Field("respawn", &C::respawn), Field("respawnDelay", &C::respawnDelay),
                             Field("lockedInitially", &C::lockedInitially),
                             Field("lockedSpawnPoints", &C::lockedSpawnPoints),
                             Field("destinationPath", &C::destinationPath),
                             engine::Property("onUnlockDelay", &C::OnUnlockDelay, &C::SetOnUnlockDelay));
}

namespace {

// Skips references that are no longer set, so the draw is among usable points; null means there
// were none.
engine::Transform* RandomPresent(const std::vector<engine::Ref<engine::Transform>>& points) {
    std::vector<engine::Transform*> present;
    for (const auto& p : points)
        if (p) present.push_back(p.Get());
    if (present.empty()) return nullptr;
    return present[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(present.size())))];
}

}  // namespace

void CustomPawnSpawner::Initialize(Level* newLevel) {
    level = newLevel;
    if (!pawnData) {
        gameObject()->SetActive(false);
        return;
    }
    constructions = FindSpawnerConstructions(gameObject());
    subscriptions.clear();
    for (ISpawnerConstruction* construction : constructions)
        subscriptions.push_back(construction->OnCompleted().Subscribe([this] { CheckConstructions(); }));
    CheckConstructions();
    auto saved = Save::GameData().CurrentLevelData();
    const auto record = saved ? saved->GetSpawnerSaveData(elementIndex) : nullptr;
    // Either a saved unlock or a spawner that never starts locked is enough.
    unlocked = (record && record->Unlocked()) || !lockedInitially;
    deaths = record ? record->Deaths() : 0;
    // Repeats the saved state for listeners after a load. onDeath and onUnlock are not raised
    // here, so they mark only what happens during play.
    if (unlocked) onUnlocked.Invoke();
    if (deaths > 0) onDied.Invoke();
    // With a minimum above zero, nothing is released until the start sequence ends, and the delay
    // is drawn afresh from that moment. With a minimum of zero the delay simply runs from the
    // check above.
    if (spawnDelay.min > 0) {
        unavailable = true;
        subscriptions.push_back(EventManager::Events().StartGameSequenceFinished().Subscribe([this] {
            unavailable = false;
            spawnAvailableTime = engine::Time::Time() + spawnDelay.GetRandom();
        }));
    }
    initialized = true;
}

void CustomPawnSpawner::CheckConstructions() {
    // With no constructions this is true, so such a spawner never waits for any.
    constructionsCompleted = std::all_of(constructions.begin(), constructions.end(),
                                         [](const ISpawnerConstruction* c) { return c->Completed(); });
    if (constructionsCompleted) spawnAvailableTime = engine::Time::Time() + spawnDelay.GetRandom();
}

bool CustomPawnSpawner::SpawnAvailable() const {
    // Without respawn a single death, even one loaded from the save, ends the releases for good.
    return gameObject()->ActiveInHierarchy() && constructionsCompleted && !unavailable && (respawn || deaths == 0) &&
           !spawned && engine::Time::Time() >= spawnAvailableTime;
}

void CustomPawnSpawner::OnUpdate(float deltaTime) {
    (void)deltaTime;
    if (SpawnAvailable()) SpawnPawn();
}

// Overwrites the current wait rather than extending it: at time 10, a cooldown of 5 moves a wait
// until 30 forward to 15.
void CustomPawnSpawner::SetAvailabilityCooldown(float cooldown) { spawnAvailableTime = engine::Time::Time() + cooldown; }

engine::Transform* CustomPawnSpawner::GetSpawnPoint() const {
    // A locked spawner without usable locked points falls back to the ordinary ones, then to its
    // own transform, so the result needs no null check.
    if (!unlocked)
        if (engine::Transform* point = RandomPresent(lockedSpawnPoints)) return point;
    if (engine::Transform* point = RandomPresent(spawnPoints)) return point;
    return transform();
}

void CustomPawnSpawner::ToggleColliders(Pawn* body, bool enable) const {
    if (engine::CapsuleCollider* capsule = body->GetCollider()) capsule->SetEnabled(enable);
    if (PawnSkin* skin = body->Skin())
        if (engine::CapsuleCollider* capsule = skin->GetCollider()) capsule->SetEnabled(enable);
    body->ToggleAttackableColliders(enable);
}

void CustomPawnSpawner::SpawnPawn() {
    if (spawned) return;
    Pawn* prefab = pawnData && pawnData->Prefab() ? pawnData->Prefab()->GetComponent<Pawn>() : nullptr;
    // Leaves spawned false, so OnUpdate tries again on its next call.
    if (!prefab) return;
    engine::GameObject* object = PoolManager::Spawn(prefab->gameObject(), 1, 1);
    Pawn* body = object ? object->GetComponent<Pawn>() : nullptr;
    if (!body) return;
    spawned = true;
    pawn = body;
    engine::Ref<CustomPawnSpawner> owner = this;
    engine::Ref<engine::GameObject> prefabObject = prefab->gameObject();
    engine::Ref<Pawn> bodyRef = body;
    // The references are checked one by one when the pawn dies: if the spawner is gone by then,
    // the body still goes back to its pool. The death is recorded before the body is returned.
    body->OnDeathEvent().AddListener([owner, prefabObject, bodyRef](AttackType) {
        if (owner) owner->OnPawnDeath();
        if (bodyRef) PoolManager::Return(prefabObject.Get(), bodyRef->gameObject());
    });
    engine::Transform* point = GetSpawnPoint();
    body->transform()->SetParent(transform(), true);
    body->transform()->SetPositionAndRotation(point->Position(), point->Rotation());
    body->SetData(pawnData.Get());
    if (level) level->AddLevelElement(body);
    body->Initialize(level.Get());
    if (!unlocked) {
        // UnlockSequence switches these colliders on again.
        ToggleColliders(body, false);
        if (auto* npc = dynamic_cast<NPC*>(body)) npc->SetBehaviour(std::make_unique<LockedBehaviour>());
    }
}

void CustomPawnSpawner::OnPawnDeath() {
    // A repeated death notice for the same release stops here and is not counted twice.
    if (!spawned) return;
    spawned = false;
    ++deaths;
    if (auto record = Save::GameData().CurrentLevelData()) record->IncreaseSpawnerDeaths(elementIndex);
    spawnAvailableTime = engine::Time::Time() + respawnDelay.GetRandom();
    onDeath.Invoke();
    onDied.Invoke();
}

void CustomPawnSpawner::Kill() {
    // pawn still points at the last body after its death and return to the pool, so spawned has to
    // confirm that it is out for this spawner.
    if (Pawn* body = pawn.Get(); body && spawned) body->Kill();
}

void CustomPawnSpawner::Unlock() {
    if (unlocked) return;
    // Set before the coroutine's delay, so a pawn released during the wait already appears at an
    // ordinary point with its colliders untouched.
    unlocked = true;
    if (gameObject()->ActiveInHierarchy()) StartCoroutine(UnlockSequence(this));
}

engine::Routine CustomPawnSpawner::UnlockSequence(CustomPawnSpawner* self) {
    // Recorded before the wait, so the unlock is in the level's data even if the delay never
    // finishes.
    if (auto record = Save::GameData().CurrentLevelData()) record->UnlockSpawner(self->elementIndex);
    if (self->onUnlock.eventDelay > 0) co_await engine::WaitForSeconds{self->onUnlock.eventDelay};
    self->onUnlock.action.Invoke();
    self->onUnlocked.Invoke();
    // Only a body this spawner released that is still out and alive is set free.
    Pawn* body = self->pawn.Get();
    // Tested only now because the wait and the two events leave time for the pawn to die.
    if (!body || !self->spawned || !body->Alive() || !body->gameObject()->ActiveInHierarchy()) co_return;
    self->ToggleColliders(body, true);
    auto* npc = dynamic_cast<NPC*>(body);
    if (!npc || self->destinationPath.empty()) co_return;
    engine::Ref<CustomPawnSpawner> owner = self;
    // The behaviour gets its own copy of the path, and the callback checks its reference because
    // the walk may outlast the spawner.
    npc->SetBehaviour(std::make_unique<ApproachBehaviour>(self->destinationPath, [owner] {
        if (owner) owner->onDestinationReached.Invoke();
    }));
}

void CustomPawnSpawner::OnEnable() {
    // Enabling can come before Initialize, when there is no level to tell yet.
    if (initialized && level) level->ToggleLevelElement(this, true);
}

void CustomPawnSpawner::OnDisable() {
    if (initialized && level) level->ToggleLevelElement(this, false);
}

QV_TYPE_FIELDS(CustomPawnSpawner)
