/*
 * Runs a pawn's life from pooled body to death, handing each step to its parts. Initialize takes a
 * skin from the pool, prepares the parts and registers the pawn with the level; the update steps
 * then drive parts, skin and billboard. Damage goes to the combat part, while Death tells parts,
 * skin and finally the death listeners, one of which gives the skin back to its pool. Part
 * references may read null, so they are checked before use.
 */
#include "world/pawns/Pawn.h"

#include "core/PoolManager.h"
#include "engine/core/Time.h"
#include "world/level/Level.h"
#include "world/pawns/IPawnMount.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/PawnUI.h"

Pawn::~Pawn() = default;

void Pawn::SetData(PawnData* data) { pawnData = data; }

void Pawn::Initialize(Level* newLevel) {
    // The part list doubles as the sign that setup has run, so a body used again keeps the parts
    // it already found.
    if (components.empty()) ForceSetup();
    level = newLevel;
    planet = newLevel ? newLevel->Planet() : nullptr;
    if (pawnData) gameObject()->name = pawnData->PawnName() + "Body";
    // The skin must be in place before the parts initialise: PawnActions, for one, resets the
    // animator through Skin() there.
    SetSkin(pawnData ? PawnSkin::OfTemplate(pawnData->SkinPrefab()) : nullptr);
    // Two full passes, so that in Setup a part can rely on all the others having been initialised.
    InitializeParts();
    SetupParts();
    if (billboard.Enabled() && billboard.Value()) billboard.Value()->gameObject()->SetActive(true);
    if (level) level->AddActivePawn(this);
    initialParent = transform()->Parent();
}

void Pawn::InitializeParts() {
    for (auto i = components.size(); i-- > 0;)
        if (PawnComponent* part = components[i].Get()) part->Initialize(this);
}

void Pawn::SetupParts() {
    for (auto i = components.size(); i-- > 0;)
        if (PawnComponent* part = components[i].Get()) part->Setup();
}

void Pawn::SetSkin(PawnSkin* skinTemplate) {
    if (!skinTemplate) {
        skin = nullptr;
        skinSet = false;
        return;
    }
    if (skinSet && skin) {
        PawnSkin* old = skin.Get();
        PoolManager::Return(old->SkinPrefab(), old);
    }
    PawnSkin* taken = PoolManager::Spawn(skinTemplate, 1, 1);
    skin = taken;
    if (taken) taken->Initialize(this, skinTemplate);
    engine::Ref<PawnSkin> templateRef = skinTemplate;
    // Tying the return to the death event keeps the skin with the pawn while the parts and the
    // skin itself handle OnDeath. The template is captured as a Ref, not as a raw pointer, because
    // the listener may run much later.
    onDeathEvent.AddListener([this, templateRef](AttackType) { ReturnSkin(templateRef.Get()); });
    skinSet = taken != nullptr;
}

void Pawn::ReturnSkin(PawnSkin* skinTemplate) {
    if (PawnSkin* current = skin.Get()) PoolManager::Return(skinTemplate, current);
}

void Pawn::Mount(IPawnMount* mountable) {
    if (mountable == currentMountable && mounted) return;
    // Changing mounts goes through Dismount, so physics is switched on and then off again below.
    // Mounting the current mount again was already turned away above.
    if (mounted) Dismount();
    currentMountable = mountable;
    mounted = true;
    if (movement) {
        movement->SetMovementType(MovementType::Grounded, false);
        movement->TogglePhysics(false);
    }
}

void Pawn::Dismount() {
    if (!mounted) return;
    if (movement) movement->TogglePhysics(true);
    currentMountable = nullptr;
    mounted = false;
}

void Pawn::UpdatePotentialMountable(IPawnMount* mountable) {
    potentialMountable = mountable;
    hasPotentialMountable = true;
    // The offer lasts a tenth of a second unless renewed. Made at 10.0 it expires at 10.1: an
    // update at 10.08 keeps it, one at 10.12 clears it.
    potentialMountableExpirationTime = engine::Time::Time() + 0.1f;
}

void Pawn::ClearPotentialMountable() {
    if (!hasPotentialMountable) return;
    if (potentialMountable) potentialMountable->ToggleInteractionState(false, false);
    potentialMountable = nullptr;
    hasPotentialMountable = false;
}

void Pawn::OnUpdate(float deltaTime) {
    for (auto i = components.size(); i-- > 0;)
        if (PawnComponent* part = components[i].Get()) part->OnUpdate(deltaTime);
    // Checked after the parts have run, so an offer they renew in this frame survives.
    if (potentialMountableExpirationTime < engine::Time::Time()) ClearPotentialMountable();
}

void Pawn::OnLateUpdate(float deltaTime) {
    for (auto i = components.size(); i-- > 0;)
        if (PawnComponent* part = components[i].Get()) part->OnLateUpdate(deltaTime);
    PawnSkin* current = Skin();
    // The skin moves first, so the billboard below is placed at this frame's position and does not
    // trail behind.
    if (current) current->OnLateUpdate(deltaTime);
    if (billboard.Enabled() && billboard.Value()) {
        engine::Transform* board = billboard.Value().Get();
        board->SetPosition(current && current->BillboardPoint() ? current->BillboardPoint()->Position()
                                                                : transform()->Position());
        board->SetRotation(PawnServices::I().WorldCameraRotation());
    }
}

void Pawn::OnFixedUpdate(float fixedDeltaTime) {
    // Only the fixed step stops at death; the frame and late steps go on for a dead pawn.
    if (!Alive()) return;
    for (auto i = components.size(); i-- > 0;)
        if (PawnComponent* part = components[i].Get()) part->OnFixedUpdate(fixedDeltaTime);
}

bool Pawn::Alive() const { return health && health->Alive(); }

Gang Pawn::Gang() const { return pawnData ? pawnData->Gang() : ::Gang::Neutral; }

void Pawn::Damage(float damage, AttackType attackType, Pawn* attacker) {
    if (combat) combat->Damage(damage, attackType, attacker);
}

void Pawn::Kill() {
    // Goes through combat like other damage and does not call Death directly; a pawn without a
    // combat part is unaffected.
    if (combat) combat->Damage(LARGEST_DAMAGE, AttackType::None, nullptr);
}

void Pawn::Death(AttackType attackType, Pawn* killer) {
    // Dismounting first turns physics back on and clears the mount before parts and listeners see
    // the death.
    Dismount();
    for (auto i = components.size(); i-- > 0;)
        if (PawnComponent* part = components[i].Get()) part->OnDeath(attackType, killer);
    if (PawnSkin* current = Skin()) current->OnDeath(attackType);
    // Marks the time in which listeners run. If one of them returns this body to its pool,
    // OnReturn leaves the list alone, and the Clear below empties it once all have been called.
    raisingDeath = true;
    onDeathEvent.Invoke(attackType);
    raisingDeath = false;
    onDeathEvent.Clear();
}

void Pawn::OnSpawn() { onDeathEvent.Clear(); }

void Pawn::OnReturn() {
    // A body given back by one of its own death listeners lets the others of that death run.
    if (!raisingDeath) onDeathEvent.Clear();
}

void Pawn::ForceSetup() {
    ui = GetComponentInChildren<PawnUI>(true);
    health = GetComponentInChildren<PawnHealth>(true);
    combat = GetComponentInChildren<PawnCombat>(true);
    actions = GetComponentInChildren<PawnActions>(true);
    movement = GetComponentInChildren<PawnMovement>(true);
    inventory = GetComponentInChildren<PawnInventory>(true);
    // Authored values win for these two, while the part fields above are looked up afresh on each
    // call.
    if (!collider) collider = GetComponent<engine::CapsuleCollider>();
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    components.clear();
    for (PawnComponent* part : GetComponentsInChildren<PawnComponent>(true)) components.emplace_back(part);
}

void Pawn::ToggleAttackableColliders(bool enable) {
    for (const auto& c : attackableColliders)
        if (c) c->SetEnabled(enable);
}

bool Pawn::AttackableCollidersContains(const engine::Collider* candidate) const {
    for (const auto& c : attackableColliders)
        if (c.Get() == candidate) return true;
    return false;
}

void Pawn::OnEnable() {
    if (!initialized || !level) return;
    level->ToggleLevelElement(this, true);
}

void Pawn::OnDisable() {
    if (!initialized || !level) return;
    level->ToggleLevelElement(this, false);
    // Initialize put the pawn in the active list; taking it out here hides it from queries such as
    // NearbyPawns.
    level->RemoveActivePawn(this);
}
