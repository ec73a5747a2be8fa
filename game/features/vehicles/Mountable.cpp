/*
 * Runs a raft from pool to pool: it is set up for a level, offered to a pawn, ridden, and at last
 * respawned or returned. Each update walks the parts from last to first and does nothing while no
 * skin is held. The movement part turns the rider's input into a velocity, which is read back here
 * to decide when the raft is idle and may show its button. Initialize must run before the enable
 * and disable hooks reach the parts, and Deactivate is the one place that ends a ride and saves
 * the pose.
 */
#include "features/vehicles/Mountable.h"

#include "core/PoolManager.h"
#include "core/save/Save.h"
#include "engine/core/Time.h"
#include "features/vehicles/MountableComponent.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableMovement.h"
#include "features/vehicles/MountableSkin.h"
#include "features/vehicles/MountableSpawner.h"
#include "features/vehicles/MountableUI.h"
#include "world/level/Level.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnServices.h"

::Planet* MountableComponent::Planet() const { return mountable ? mountable->Planet() : nullptr; }
::MountableData* MountableComponent::MountableData() const { return mountable ? mountable->MountableData() : nullptr; }

// The button and movement are looked up afresh on each call, while an assigned collider or
// rigidbody is kept. Clearing the list first stops a second call from entering parts twice.
void Mountable::ForceSetup() {
    ui = GetComponentInChildren<MountableUI>(true);
    movement = GetComponentInChildren<MountableMovement>(true);
    if (!collider) collider = GetComponent<engine::CapsuleCollider>();
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    components.clear();
    for (MountableComponent* part : GetComponentsInChildren<MountableComponent>(true)) components.emplace_back(part);
}

void Mountable::OnEnable() {
    if (!Initialized()) return;
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->OnMountableEnable();
    LevelElementBehaviour::OnEnable();
}

void Mountable::OnDisable() {
    if (!Initialized()) return;
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->OnMountableDisable();
    LevelElementBehaviour::OnDisable();
}

// A pooled raft comes through here again for its next use, so per-use state is reset. Its part
// list is gathered only if still empty.
void Mountable::Initialize(::Level* level) {
    if (components.empty()) ForceSetup();
    LevelElementBehaviour::Initialize(level);
    // While this is false, OnEnable and OnDisable return early, so no part is notified of a
    // half-prepared raft.
    SetInitialized(false);
    planet = level ? level->Planet() : nullptr;
    if (mountableData) gameObject()->name = mountableData->MountableName() + "Body";
    // The planet and skin must be in place before the parts initialize: the movement part reads
    // the planet's radius and passes its movement type to the skin.
    SetSkin(mountableData ? MountableSkin::OfTemplate(mountableData->skinPrefab.Get()) : nullptr);
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->Initialize(this);
    // A second pass, so that a part's Setup can count on every other part having been given its
    // owner.
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->Setup();
    if (billboard) billboard->gameObject()->SetActive(true);
    interactionStateEnabled = false;
    if (interactionInactiveCollider) interactionInactiveCollider->SetEnabled(true);
    if (interactionActiveCollider) interactionActiveCollider->SetEnabled(false);
    idle = false;
    respawning = false;
    SetInitialized(true);
}

void Mountable::Setup(MountableSpawner* owner, int mountableIndex) {
    spawner = owner;
    index = mountableIndex;
}

void Mountable::SetSkin(MountableSkin* skinTemplate) {
    if (!skinTemplate) {
        skin = nullptr;
        skinSet = false;
        return;
    }
    // The old visual goes back under its own template, which may differ from the one now asked
    // for.
    if (skinSet && skin) {
        MountableSkin* old = skin.Get();
        PoolManager::Return(old->SkinPrefab(), old);
    }
    MountableSkin* taken = PoolManager::Spawn(skinTemplate, 1, 1);
    skin = taken;
    if (taken) taken->Initialize(this, skinTemplate);
    skinSet = taken != nullptr;
}

engine::Transform* Mountable::PawnPoint() const {
    const MountableSkin* current = Skin();
    return current ? current->pawnPoint.Get() : nullptr;
}

const MovementData* Mountable::CurrentMovementData() const { return movement ? movement->MovementData() : nullptr; }

// A raft that still drifts without input counts as moving. A local velocity of (0.1, 0, 0.1) has
// length 0.14 and passes, while (0.05, 0, 0.05) has 0.07 and does not.
bool Mountable::Moving() const {
    const MountableMovement* move = movement.Get();
    return move && (move->MoveVelocity() != engine::Vector3::Zero() || move->LocalVelocity().Magnitude() > 0.1f);
}

void Mountable::MoveInDirection(engine::Vector3 localDirection, float speedMultiplier) {
    if (movement) movement->MoveInDirection(localDirection, speedMultiplier);
}

void Mountable::MoveInDirectionRelativeToPoint(engine::Vector3 localDirection, engine::Vector3 point, float speedMultiplier) {
    if (movement) movement->MoveInDirectionRelativeToPoint(localDirection, point, speedMultiplier);
}

void Mountable::OnInteractionEnter(::Pawn* who) {
    if (!who || who->HasPotentialMountable()) return;
    who->UpdatePotentialMountable(this);
    ToggleInteractionState(true, false);
}

// Contact has to be renewed: each call at the offered raft moves the expiry to 0.1 seconds from
// now. A pawn whose offer has lapsed gets a new one, and a pawn offered another raft is left
// alone.
void Mountable::OnInteractionStay(::Pawn* who) {
    if (!who) return;
    if (!who->HasPotentialMountable()) {
        OnInteractionEnter(who);
        return;
    }
    if (who->PotentialMountable() == this) who->potentialMountableExpirationTime = engine::Time::Time() + 0.1f;
}

void Mountable::ToggleInteractionState(bool enable, bool force) {
    // OnUpdate shows and hides the button without touching this flag, so an unchanged flag does
    // not prove the button is right. Respawn therefore passes force to hide it regardless.
    if (enable == interactionStateEnabled && !force) return;
    interactionStateEnabled = enable;
    // A ridden raft shows its button ("Dismount") only while it stands still.
    if (ui) ui->ToggleButtons(enable && (!active || idle), false);
    if (interactionInactiveCollider) interactionInactiveCollider->SetEnabled(!enable);
    if (interactionActiveCollider) interactionActiveCollider->SetEnabled(enable);
}

void Mountable::Activate(::Pawn* rider) {
    if (active || !rider) return;
    // Set before Mount, so a nested Activate returns at the guard and the rider can already read
    // the activation time.
    active = true;
    activationTime = engine::Time::Time();
    rider->Mount(this);
    pawn = rider;
    onActivate.Invoke();
}

void Mountable::Deactivate() {
    if (!active) return;
    activationTime = 0;
    // Cleared before Dismount, so a Deactivate called from within it returns at once and the pose
    // is saved and the event raised a single time.
    active = false;
    if (::Pawn* rider = pawn.Get()) {
        rider->Dismount();
        pawn = nullptr;
    }
    Save::GameData().CurrentLevelData()->UpdateMountable(index, transform()->Position(), transform()->Rotation());
    onDeactivate.Invoke();
}

// Everything needed after the return is copied to locals first, because the raft belongs to its
// pool from then on.
void Mountable::Kill(bool save) {
    ::MountableData* data = mountableData.Get();
    MountableSkin* current = Skin();
    Mountable* bodyTemplate = data && data->mountablePrefab ? data->mountablePrefab->GetComponent<Mountable>() : nullptr;
    MountableSkin* skinTemplate = data ? MountableSkin::OfTemplate(data->skinPrefab.Get()) : nullptr;
    const int killedIndex = index;
    engine::Ref<MountableSpawner> owner = spawner;
    // OnReturn deactivates a ridden raft, which writes a pose for its index. The saved records are
    // therefore removed after the return, so that the removal comes last.
    PoolManager::Return(bodyTemplate, this);
    if (current) PoolManager::Return(skinTemplate, current);
    skin = nullptr;
    skinSet = false;
    if (save) {
        auto level = Save::GameData().CurrentLevelData();
        level->RemoveMountable(killedIndex);
        if (owner) level->RemoveMountableSpawnerMountable(owner->ElementIndex(), killedIndex);
    }
    // The spawner drops the raft even when save is false; only the level's records are kept in
    // that case.
    if (owner) owner->RemoveMountable(killedIndex);
}

void Mountable::Respawn(float delay, std::function<void()> callback) {
    // A request made during the wait is dropped together with its callback.
    if (respawning) return;
    respawning = true;
    StartCoroutine(RespawnRoutine(this, delay, std::move(callback)));
}

// Static, with a reference in place of this, because the raft may be gone when the wait ends. In
// that case the routine stops and the callback is not called.
engine::Routine Mountable::RespawnRoutine(engine::Ref<Mountable> self, float delay, std::function<void()> callback) {
    co_await engine::WaitForSeconds{delay};
    Mountable* raft = self.Get();
    if (!raft) co_return;
    raft->Deactivate();
    raft->ToggleInteractionState(false, true);
    if (MountableMovement* move = raft->movement.Get()) {
        const engine::Vector3 position = move->SpawnPosition();
        const engine::Quaternion rotation = move->SpawnRotaton();
        if (MountableSkin* visual = raft->Skin()) {
            visual->transform()->SetPositionAndRotation(position, rotation);
            // Transform and physics body each get the pose, so that the body does not carry the
            // old position into the next physics step.
            if (visual->rigidbody) {
                visual->rigidbody->SetPosition(position);
                visual->rigidbody->SetRotation(rotation);
            }
        }
        raft->transform()->SetPositionAndRotation(position, rotation);
        if (raft->rigidbody) {
            raft->rigidbody->SetPosition(position);
            raft->rigidbody->SetRotation(rotation);
        }
    }
    // Cleared before the callback, which may thus ask for another respawn.
    raft->respawning = false;
    if (callback) callback();
}

void Mountable::OnUpdate(float deltaTime) {
    if (!Skin()) return;
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->OnUpdate(deltaTime);
    if (!active || !movement) return;
    if (movement->MoveVelocity().Magnitude() > 0) {
        if (idle) {
            idle = false;
            if (ui) ui->ToggleButtons(false, false);
        }
        // Despite its name this is a deadline that each moving frame pushes ahead. If the last
        // movement was at 10.0, the raft turns idle at the first update from 10.5 on, and the
        // button is toggled once, on the change.
        idleStartTime = engine::Time::Time() + 0.5f;
    } else if (!idle && engine::Time::Time() >= idleStartTime) {
        idle = true;
        if (ui) ui->ToggleButtons(true, false);
    }
}

void Mountable::OnLateUpdate(float deltaTime) {
    MountableSkin* current = Skin();
    if (!current) return;
    // The order matters: parts settle their state, the skin then updates, and the billboard is
    // placed last because its point belongs to the skin.
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->OnLateUpdate(deltaTime);
    current->OnLateUpdate(deltaTime);
    if (engine::Transform* board = billboard.Get()) {
        board->SetPosition(current->billboardPoint ? current->billboardPoint->Position() : current->transform()->Position());
        // Taking the camera's own rotation keeps the billboard parallel to the screen.
        board->SetRotation(PawnServices::I().WorldCameraRotation());
    }
}

void Mountable::OnFixedUpdate(float fixedDeltaTime) {
    if (!Skin()) return;
    for (auto i = components.size(); i-- > 0;)
        if (MountableComponent* part = components[i].Get()) part->OnFixedUpdate(fixedDeltaTime);
}

#include "engine/assets/TypeRegistry.h"

// The data reference and the part list are left out: the spawner sets the one and ForceSetup
// gathers the other.
constexpr auto Mountable::Fields() {
    using engine::Field;
    using M = Mountable;
    return engine::FieldList(Field("ui", &M::ui), Field("movement", &M::movement), Field("rigidbody", &M::rigidbody),
                             Field("collider", &M::collider), Field("billboard", &M::billboard),
                             Field("interactionInactiveCollider", &M::interactionInactiveCollider),
                             Field("interactionActiveCollider", &M::interactionActiveCollider),
                             Field("onActivate", &M::onActivate), Field("onDeactivate", &M::onDeactivate));
}
QV_TYPE_FIELDS(Mountable)
