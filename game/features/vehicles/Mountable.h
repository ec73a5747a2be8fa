#pragma once
// A raft: a pooled rideable body placed by a raft spawner. Its parts (the movement and the
// button) hang below it; what is seen is a separate pooled visual (the skin) that follows the
// body and carries the rider's seat. A pawn that stands at the raft is offered it ("Mount");
// the rider's input steers it; it keeps a saved index and pose in the level's record.

#include "core/IPoolable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "features/vehicles/MountableData.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/IInteractable.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/level/Planet.h"
#include "world/pawns/IActionTarget.h"
#include "world/pawns/IPawnMount.h"

#include <functional>
#include <vector>

class MountableComponent;
class MountableMovement;
class MountableSkin;
class MountableSpawner;
class MountableUI;
class Pawn;

class Mountable : public LevelElementBehaviour,
                  public IInteractable,
                  public IPoolable,
                  public IActionTarget,
                  public IPawnMount {
public:
    // Authored (filled by ForceSetup where empty).
    engine::Ref<MountableUI> ui;
    engine::Ref<MountableMovement> movement;
    engine::Ref<::MountableData> mountableData;  // set by the spawner
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::CapsuleCollider> collider;
    engine::Ref<engine::Transform> billboard;
    engine::Ref<engine::Collider> interactionInactiveCollider;
    engine::Ref<engine::Collider> interactionActiveCollider;
    AuthoredEvent onActivate;
    AuthoredEvent onDeactivate;
    std::vector<engine::Ref<MountableComponent>> components;

    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnEnable() override;
    void OnDisable() override;
    void Initialize(::Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;

    // IInteractable: the pawn is offered the first raft it entered.
    void OnInteractionEnter(::Pawn* pawn) override;
    void OnInteractionStay(::Pawn* pawn) override;
    void OnInteractionExit(::Pawn*) override {}
    // IPoolable
    void OnSpawn() override {}
    void OnReturn() override { Deactivate(); }
    // IActionTarget
    ActionTargetKind TargetKind() const override { return ActionTargetKind::Mountable; }
    // IPawnMount
    engine::Transform* PawnPoint() const override;
    float ActivationTime() const override { return activationTime; }
    const ::MovementData* CurrentMovementData() const override;
    bool Moving() const override;
    void MoveInDirection(engine::Vector3 localDirection, float speedMultiplier) override;
    void MoveInDirectionRelativeToPoint(engine::Vector3 localDirection, engine::Vector3 point, float speedMultiplier) override;
    void ToggleInteractionState(bool enable, bool force) override;

    void SetData(::MountableData* data) { mountableData = data; }
    void Setup(MountableSpawner* owner, int mountableIndex);
    // Takes a visual from the template's pool (giving back one already held); none without one.
    void SetSkin(MountableSkin* skinTemplate);
    void Activate(::Pawn* pawn);
    void Deactivate();
    // Back to the pools; with `save` the raft's records go too. The spawner forgets it.
    void Kill(bool save);
    // After `delay` seconds: left, button hidden, body and visual back at the spawn pose.
    void Respawn(float delay, std::function<void()> callback);
    virtual void ForceSetup();

    bool Active() const { return active; }
    ::Pawn* Pawn() const { return pawn.Get(); }
    MountableMovement* Movement() const { return movement.Get(); }
    MountableSkin* Skin() const { return skinSet ? skin.Get() : nullptr; }
    bool SkinSet() const { return skinSet; }
    ::MountableData* MountableData() const { return mountableData.Get(); }
    int Index() const { return index; }
    MountableSpawner* Spawner() const { return spawner.Get(); }
    ::Level* Level() const { return StoredLevel(); }
    ::Planet* Planet() const { return planet.Get(); }
    bool Idle() const { return idle; }
    bool InteractionStateEnabled() const { return interactionStateEnabled; }

    static constexpr auto Fields();  // listed in Mountable.cpp
    using FieldsInSource = void;

private:
    static engine::Routine RespawnRoutine(engine::Ref<Mountable> self, float delay, std::function<void()> callback);

    bool respawning = false;
    bool interactionStateEnabled = false;
    float idleStartTime = 0;
    int index = 0;
    engine::Ref<::Planet> planet;
    engine::Ref<MountableSpawner> spawner;
    bool skinSet = false;
    engine::Ref<MountableSkin> skin;
    engine::Ref<::Pawn> pawn;
    bool idle = false;
    bool active = false;
    float activationTime = 0;
};
