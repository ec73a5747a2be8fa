/*
 * Decides what a pawn does with its hands and tracks the things it is interacting with. Each fixed
 * step a subclass searches ahead, starts a tool or an interaction for what it finds, and then
 * exits the listed interactables it no longer meets. A running action blocks further searches
 * until it finishes; finishing passes through a short window in which the next action may follow
 * directly, and otherwise returns to Idle and may holster the tool. The coroutines check the
 * pawn's state again after waiting, since it can change meanwhile.
 */
#include "world/pawns/PawnActions.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/AnimHash.h"
#include "world/level/IAttackable.h"
#include "world/level/IInteractable.h"
#include "world/pawns/IActionTarget.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnSkin.h"

#include <algorithm>

namespace {

AssetData::LayerMasks Layers() {
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    return assets ? assets->Layers() : AssetData::LayerMasks{};
}

// The interface carries no lifetime of its own, so the object behind it is tracked instead. An
// interactable that is no engine::Object yields null and counts as gone.
engine::Object* LifeOf(IInteractable* interactable) { return dynamic_cast<engine::Object*>(interactable); }

// The skin's centre point, or the body when the pawn has no skin.
engine::Transform* CentreOf(Pawn& pawn) {
    if (PawnSkin* skin = pawn.Skin())
        if (engine::Transform* centre = skin->CenterPoint()) return centre;
    return pawn.transform();
}

}  // namespace

void PawnActions::Initialize(Pawn* owner) {
    PawnComponent::Initialize(owner);
    ClearInteractables();
    // Idle is what makes actionAvailable true; it starts out false, and no search runs before this
    // call.
    ExecuteAction(PawnAction::Idle, 0, 0, 0);
}

void PawnActions::OnDeath(AttackType attackType, Pawn* killer) {
    (void)attackType;
    (void)killer;
    ClearInteractables();
}

std::vector<IInteractable*> PawnActions::Interactables() const {
    std::vector<IInteractable*> live;
    for (const Listed& entry : interactables)
        if (entry.life) live.push_back(entry.interactable);
    return live;
}

bool PawnActions::IsListed(const IInteractable* interactable) const {
    // The life test matters as much as the pointer: a destroyed interactable's address may be
    // reused by a new one, which must get its own enter call.
    return std::any_of(interactables.begin(), interactables.end(),
                       [interactable](const Listed& e) { return e.interactable == interactable && e.life; });
}

void PawnActions::Interact(IInteractable* interactable) {
    if (!interactable) return;
    // A resource responds only while the matching tool is in hand; owning that tool is not enough.
    // Other targets pass straight through.
    if (const auto* target = dynamic_cast<const IActionTarget*>(interactable);
        target && target->TargetKind() == ActionTargetKind::Resource) {
        const IPawnTool* held = pawn && pawn->Inventory() ? pawn->Inventory()->Tool() : nullptr;
        if (!held || held->Type() != target->TargetToolType()) return;
    }
    ExecuteInteraction(interactable);
}

void PawnActions::ExecuteInteraction(IInteractable* interactable) {
    if (!IsListed(interactable)) {
        std::erase_if(interactables, [](const Listed& e) { return !e.life; });
        // Listed before the enter call, so a callback that asks about this interactable already
        // finds it. Dead entries are dropped first to keep the list from growing.
        interactables.push_back(Listed{interactable, LifeOf(interactable)});
        interactable->OnInteractionEnter(pawn.Get());
    } else {
        interactable->OnInteractionStay(pawn.Get());
    }
}

void PawnActions::ClearInteractables() {
    std::vector<Listed> listed;
    // The exit callbacks may change the list, so it is emptied first and the walk uses the local
    // copy.
    listed.swap(interactables);
    for (auto i = listed.size(); i-- > 0;)
        if (listed[i].life) listed[i].interactable->OnInteractionExit(pawn.Get());
}

void PawnActions::ExitInteractablesExcept(const std::vector<IInteractable*>& keep) {
    for (auto i = interactables.size(); i-- > 0;) {
        // An exit callback can shrink the list during the walk. With three entries, if the
        // callback for index 2 clears the list, indices 1 and 0 are skipped here instead of being
        // read out of bounds.
        if (i >= interactables.size()) continue;
        Listed entry = interactables[i];
        if (entry.life && std::find(keep.begin(), keep.end(), entry.interactable) != keep.end()) continue;
        // Removed before the exit call, so the callback sees a list without it. An entry whose
        // object is gone is removed too, but gets no call.
        interactables.erase(interactables.begin() + static_cast<std::ptrdiff_t>(i));
        if (entry.life) entry.interactable->OnInteractionExit(pawn.Get());
    }
}

void PawnActions::ExecuteAction(PawnAction action, float actionCooldown, int animationId, float autoFinishAfter) {
    if (!actionAvailable && action != PawnAction::Idle) return;
    pawnAction = action;
    actionAvailable = action == PawnAction::Idle;
    SetActionCooldown(actionCooldown);
    if (pawn)
        if (PawnSkin* skin = pawn->Skin())
            if (engine::Animator* animator = skin->GetAnimator()) animator->SetInteger(AnimHash::ACTION_TYPE, animationId);
    // Zero means no timer: the action then lasts until FinishCurrentAction or another
    // ExecuteAction(Idle) ends it.
    if (autoFinishAfter > 0 && gameObject()->ActiveInHierarchy())
        StartCoroutine(ExecuteActionSequence(this, action, autoFinishAfter));
}

void PawnActions::SetActionCooldown(float cooldown) {
    if (cooldown <= 0) return;
    // A cooldown can extend the waiting time but never shorten it: with 12.0 already set, a
    // cooldown of 0.5 at time 11.0 gives 11.5 and 12.0 stays.
    actionAvailableTime = std::max(actionAvailableTime, engine::Time::Time() + cooldown);
}

engine::Routine PawnActions::ExecuteActionSequence(PawnActions* self, PawnAction action, float autoFinishAfter) {
    co_await engine::WaitForSeconds{autoFinishAfter};
    // During the wait the pawn may have died or gone on to a different action, which this timer
    // must not end.
    if (self->pawnAction == action && self->pawn && self->pawn->Alive()) self->FinishCurrentAction();
}

void PawnActions::FinishCurrentAction() {
    if (gameObject()->ActiveInHierarchy()) StartCoroutine(FinishCurrentActionSequnce(this));
}

engine::Routine PawnActions::FinishCurrentActionSequnce(PawnActions* self) {
    // Opens the window for a follow-up before Idle is set. If an action starts during the wait,
    // the flag is false again and the routine stops, so the new action's state and animation are
    // not overwritten by Idle.
    self->actionAvailable = true;
    co_await engine::WaitForFixedUpdate{};
    if (!self->actionAvailable) co_return;
    self->ExecuteAction(PawnAction::Idle, 0, 0, 0);
    PawnInventory* inventory = self->pawn ? self->pawn->Inventory() : nullptr;
    IPawnTool* held = inventory ? inventory->Tool() : nullptr;
    if (!held) co_return;
    held->ToggleTrails(false, false);
    held->ToggleInteractionDetectors(false, false);
    const ToolStatsData* stats = held->Data() ? held->Data()->ToolStats() : nullptr;
    // Worked out before the wait: GCC 12 evaluates both arms of a conditional inside a co_await
    // operand, which reads a tool without stats through null.
    const float holsterDelay = stats ? stats->HolsterDelay().GetRandom() : 0.0f;
    co_await engine::WaitForSeconds{holsterDelay};
    Pawn* owner = self->pawn.Get();
    // The tool is put away only if the pawn is still alive and idle after the delay; a new swing
    // begun meanwhile keeps it in hand.
    if (owner && owner->Alive() && owner->GetPawnData() && owner->GetPawnData()->ToolHolsterEnabled() &&
        self->pawnAction == PawnAction::Idle && owner->Inventory())
        owner->Inventory()->EquipTool(ToolType::None, false);
}

bool PawnActions::SearchAllowed() const {
    return pawn && pawn->Alive() && actionAvailable && engine::Time::Time() >= actionAvailableTime;
}

bool PawnActions::CheckAttackable(engine::Collider* collider) {
    IAttackable* attackable = collider->GetComponentInParent<IAttackable>();
    if (!attackable || !pawn || !pawn->Inventory()) return false;
    ToolType weapon = ToolType::None;
    if (!pawn->Inventory()->HasTool(ATTACK_TOOLS, weapon)) return false;
    if (attackable->Gang() == pawn->Gang() || !attackable->Alive()) return false;
    // HasTool has filled in which weapon to use. The true below tells the caller that the attack
    // has been started, so it looks for no further enemy.
    pawn->Inventory()->UseTool(weapon);
    return true;
}

// The player's search.

void PlayerActions::Initialize(Pawn* owner) {
    PawnActions::Initialize(owner);
    const AssetData::LayerMasks layers = Layers();
    actionsLayerMask = layers.interactable | layers.attackable;
}

bool PlayerActions::CheckPickup(engine::Collider* collider, std::vector<IInteractable*>& nearby) {
    auto* target = collider->GetComponentInParent<IActionTarget>();
    if (!target || target->TargetKind() != ActionTargetKind::Pickup) return false;
    auto* interactable = dynamic_cast<IInteractable*>(target);
    if (!interactable) return false;
    // Recorded in nearby so that the closing ExitInteractablesExcept keeps it listed; without this
    // it would be entered and left in the same step.
    nearby.push_back(interactable);
    Interact(interactable);
    return true;
}

bool PlayerActions::CheckResource(engine::Collider* collider) {
    // Looks on the collider's own object only, whereas pickups and interactions may sit on a
    // parent. The tool is used here without calling Interact or adding to nearby.
    auto* target = collider->GetComponent<IActionTarget>();
    if (!target || target->TargetKind() != ActionTargetKind::Resource || !pawn->Inventory()) return false;
    const ToolType type = target->TargetToolType();
    if (!pawn->Inventory()->HasTool(type)) return false;
    pawn->Inventory()->UseTool(type);
    return true;
}

bool PlayerActions::CheckInteraction(engine::Collider* collider, int kind, std::vector<IInteractable*>& nearby) {
    auto* target = collider->GetComponentInParent<IActionTarget>();
    if (!target || static_cast<int>(target->TargetKind()) != kind || !target->TargetActive()) return false;
    auto* interactable = dynamic_cast<IInteractable*>(target);
    if (!interactable) return false;
    nearby.push_back(interactable);
    Interact(interactable);
    return true;
}

void PlayerActions::OnFixedUpdate(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    // Returning here also skips the exit step, so the list stays as it is during an action or a
    // cooldown.
    if (!SearchAllowed()) return;
    Pawn& self = *pawn;
    const float radius = self.GetPawnData() ? self.GetPawnData()->InteractionRadius() : 0.8f;
    engine::Transform* centre = CentreOf(self);
    // The centre lies one radius ahead, so the sphere begins at the skin's centre: a radius of 0.8
    // covers from 0 to 1.6 in front.
    overlaps = engine::Physics::OverlapSphere(centre->Position() + centre->Forward() * radius, radius, actionsLayerMask);
    std::vector<IInteractable*> nearby;
    bool found = false;
    for (engine::Collider* c : overlaps) {
        if (self.AttackableCollidersContains(c)) continue;
        CheckPickup(c, nearby);
        // At most one attack starts per step, but the loop goes on so that each pickup in reach is
        // still collected.
        if (!found) found = CheckAttackable(c);
    }
    if (!found) {
        using K = ActionTargetKind;
        const PawnCombat* combat = self.Combat();
        for (engine::Collider* c : overlaps) {
            if (self.AttackableCollidersContains(c)) continue;
            // CheckResource comes first, so a resource can be worked even in combat; active combat
            // then rules out the standing interactions below.
            if (CheckResource(c) || (combat && combat->CombatActive())) break;
            bool stop = false;
            // The first kind that matches ends the search over the remaining colliders too, so at
            // most one of these is met per step.
            for (const K kind : {K::Portal, K::Refinery, K::ComingSoon, K::Construction, K::Vehicle})
                if (CheckInteraction(c, static_cast<int>(kind), nearby)) {
                    stop = true;
                    break;
                }
            if (stop) break;
            // A mountable does not end the search: several can be met, and a portal or refinery on
            // a later collider still gets its turn.
            CheckInteraction(c, static_cast<int>(K::Mountable), nearby);
        }
    }
    // Runs after an attack as well. Nearby then holds only pickups, so a portal or mount the
    // player stood at is left.
    ExitInteractablesExcept(nearby);
}

// The NPCs' search.

void NPCActions::Initialize(Pawn* owner) {
    PawnActions::Initialize(owner);
    actionsLayerMask = Layers().attackable;
}

void NPCActions::OnFixedUpdate(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    if (!SearchAllowed()) return;
    Pawn& self = *pawn;
    const float radius = self.GetPawnData() ? self.GetPawnData()->InteractionRadius() : 0.8f;
    PawnSkin* skin = self.Skin();
    engine::Transform* from = skin ? skin->transform() : self.transform();
    std::array<engine::RaycastHit, 1> hits{};
    // Starts half a unit above the skin's origin, in the skin's own space, and reaches two radii:
    // 1.6 for the default 0.8, as far as the player's sphere. The buffer has room for one hit.
    const int count = engine::Physics::RaycastNonAlloc(from->TransformPoint({0, 0.5f, 0}), from->Forward(), hits,
                                                       radius * 2, actionsLayerMask);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        engine::Collider* c = hits[static_cast<std::size_t>(i)].collider.Get();
        if (!c || self.AttackableCollidersContains(c)) continue;
        found = CheckAttackable(c);
    }
    // This search gathers nothing to keep, so whatever is still listed is left.
    ExitInteractablesExcept({});
}

QV_TYPE_FIELDS(PlayerActions)
QV_TYPE_FIELDS(NPCActions)
