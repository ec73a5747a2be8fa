#pragma once
// A character on the planet: the player or an NPC. The pawn is the component on the body object,
// which carries a rigid body, a capsule and the pawn's parts (PawnComponent on the body or its
// children); what is seen is the skin, a pooled object beside the body that follows it. Pawns are
// level elements (execution order 1): the level calls their per-frame, late and fixed steps and
// each pawn passes them on to its parts, walking them from the last to the first.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Optional.h"
#include "world/level/IAttackable.h"
#include "world/level/ILevelElement.h"
#include "core/IPoolable.h"
#include "world/pawns/AttackType.h"
#include "world/pawns/Gang.h"
#include "world/pawns/KelvoEventDeath.h"
#include "world/pawns/PawnData.h"

#include <vector>

class Level;
class Planet;
class PawnComponent;
class PawnUI;
class PawnHealth;
class PawnCombat;
class PawnActions;
class PawnMovement;
class PawnInventory;
class PawnSkin;
class IPawnMount;

class Pawn : public engine::Behaviour, public ILevelElement, public IAttackable, public IPoolable {
public:
    static constexpr float LARGEST_DAMAGE = 3.4028235e38f;

    // Authored.
    engine::Ref<PawnData> pawnData;
    engine::Ref<PawnUI> ui;
    engine::Ref<PawnHealth> health;
    engine::Ref<PawnCombat> combat;
    engine::Ref<PawnActions> actions;
    engine::Ref<PawnMovement> movement;
    engine::Ref<PawnInventory> inventory;
    Optional<engine::Ref<engine::Transform>> billboard;  // health bar canvas root, follows the skin
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::CapsuleCollider> collider;
    std::vector<engine::Ref<engine::Collider>> attackableColliders;
    bool showGroundCheck = false;
    std::vector<engine::Ref<PawnComponent>> components;  // hierarchy order; filled by ForceSetup

    float potentialMountableExpirationTime = 0;

    Pawn() = default;
    ~Pawn() override;

    // ILevelElement
    bool Initialized() const override { return initialized; }
    int ExecutionOrder() const override { return 1; }
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void Initialize(Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;

    // IAttackable
    bool Alive() const override;
    ::Gang Gang() const override;
    Pawn* AttackablePawn() const override { return const_cast<Pawn*>(this); }
    void Damage(float damage, AttackType attackType, Pawn* attacker) override;

    virtual void SetData(PawnData* data);
    virtual void SetSkin(PawnSkin* skinTemplate);
    virtual void Mount(IPawnMount* mountable);
    virtual void Dismount();
    virtual void Death(AttackType attackType, Pawn* killer);
    // Fills the part fields, the rigid body and capsule when missing, and the part list from the
    // body and its children (the authoring step; also run by Initialize when nothing was filled).
    virtual void ForceSetup();
    virtual void Kill();

    // A body taken from or given back to its pool drops the death listeners of its last owner.
    void OnSpawn() override;
    void OnReturn() override;

    void UpdatePotentialMountable(IPawnMount* mountable);
    void ClearPotentialMountable();
    void ToggleAttackableColliders(bool enable);
    bool AttackableCollidersContains(const engine::Collider* collider) const;

    bool Invisible() const { return invisible; }
    Level* GetLevel() const { return level.Get(); }
    ::Planet* GetPlanet() const { return planet.Get(); }
    engine::Transform* InitialParent() const { return initialParent.Get(); }
    bool SkinSet() const { return skinSet; }
    PawnSkin* Skin() const { return skinSet ? skin.Get() : nullptr; }
    bool Mounted() const { return mounted; }
    bool HasPotentialMountable() const { return hasPotentialMountable; }
    IPawnMount* CurrentMountable() const { return currentMountable; }
    IPawnMount* PotentialMountable() const { return potentialMountable; }
    KelvoEventDeath& OnDeathEvent() { return onDeathEvent; }

    PawnUI* UI() const { return ui.Get(); }
    PawnHealth* Health() const { return health.Get(); }
    PawnCombat* Combat() const { return combat.Get(); }
    PawnActions* Actions() const { return actions.Get(); }
    PawnMovement* Movement() const { return movement.Get(); }
    PawnInventory* Inventory() const { return inventory.Get(); }
    PawnData* GetPawnData() const { return pawnData.Get(); }
    engine::Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    engine::CapsuleCollider* GetCollider() const { return collider.Get(); }
    const std::vector<engine::Ref<engine::Collider>>& AttackableColliders() const { return attackableColliders; }
    bool IsPlayer() const { return pawnData && pawnData->Type() == PawnType::Player; }

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("pawnData", &Pawn::pawnData), Field("billboard", &Pawn::billboard),
                                 Field("rigidbody", &Pawn::rigidbody), Field("collider", &Pawn::collider),
                                 Field("attackableColliders", &Pawn::attackableColliders),
                                 Field("showGroundCheck", &Pawn::showGroundCheck));
    }

    // Enable and disable hooks: once initialised, the pawn joins or leaves the level's update list.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Each part's step, last to first.
    void InitializeParts();
    void SetupParts();

    bool initialized = false;
    bool invisible = false;

private:
    void ReturnSkin(PawnSkin* skinTemplate);

    engine::Ref<Level> level;
    engine::Ref<::Planet> planet;
    engine::Ref<engine::Transform> initialParent;
    bool skinSet = false;
    engine::Ref<PawnSkin> skin;
    bool mounted = false;
    bool hasPotentialMountable = false;
    IPawnMount* currentMountable = nullptr;
    IPawnMount* potentialMountable = nullptr;
    KelvoEventDeath onDeathEvent;
    bool raisingDeath = false;
};
