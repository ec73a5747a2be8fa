/*
 * Carries a hit from the attacker's tool to the target's health. Attack rolls knockback and damage
 * from the tool in hand and passes the damage to the attackable; Damage on the receiving pawn
 * changes health first, then plays sounds, and for a survivor starts the combat window, the stun
 * and the damage number. Debuff ticks enter through Damage too, but skip the window and the stun.
 * OnUpdate closes the window once its end time has passed.
 */
#include "world/pawns/PawnCombat.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Time.h"
#include "foundation/Vibration.h"
#include "world/level/IAttackable.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"

#include <fmt/format.h>

namespace {

// The skin's centre point, or the body when the pawn has no skin.
engine::Transform* CentreOf(Pawn& pawn) {
    if (PawnSkin* skin = pawn.Skin())
        if (engine::Transform* centre = skin->CenterPoint()) return centre;
    return pawn.transform();
}

}  // namespace

void PawnCombat::OnUpdate(float deltaTime) {
    (void)deltaTime;
    if (combatActive && engine::Time::Time() > combatEndTime) combatActive = false;
}

void PawnCombat::ActivateCombat(float duration) {
    combatActive = true;
    combatStartTime = engine::Time::Time();
    // A new hit restarts the window instead of adding to it: hits at 10 and 11 seconds with a
    // duration of 2 end it at 13.
    combatEndTime = combatStartTime + duration;
}

void PawnCombat::Kill(AttackType attackType, Pawn* attacker) { Damage(Pawn::LARGEST_DAMAGE, attackType, attacker); }

void PawnCombat::Damage(float damage, AttackType attackType, Pawn* attacker) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // damage.
    if (!(damage > 0) || !pawn) return;
    Pawn& self = *pawn;
    const bool byPlayer = attacker && attacker->IsPlayer();
    if (byPlayer) Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::HeavyImpact);
    // Health changes before the sounds and the checks below, since they ask whether the pawn
    // survived this hit. A killing blow runs the pawn's death inside this call and shows no damage
    // number.
    if (PawnHealth* health = self.Health()) health->AddHealth(-damage, attackType, attacker);
    if (IPawnSounds* sounds = PawnServices::I().sounds) {
        const PawnSoundSet soundSet = self.GetPawnData() ? self.GetPawnData()->SoundType() : PawnSoundSet::Player;
        if (self.IsPlayer())
            sounds->PlayerDamage(soundSet);
        else
            sounds->EnemyTakeDamage(self.Alive(), soundSet, gameObject());
    }
    if (!self.Alive()) return;
    if (attackType != AttackType::Debuff) {
        ActivateCombat(COMBAT_DURATION);
        if (PawnActions* actions = self.Actions()) {
            actions->ClearInteractables();
            const float stun = self.GetPawnData() ? self.GetPawnData()->CombatStunDuration() : 0;
            if (stun > 0) {
                // The running action is finished before the stun starts, and movement is then
                // blocked for the same number of seconds.
                actions->FinishCurrentAction();
                actions->ExecuteAction(PawnAction::Stunned, stun, STUN_ANIMATION_ID, stun);
                if (PawnMovement* movement = self.Movement()) movement->SetMovementCooldown(stun);
            }
        }
    }
    if (byPlayer) PawnServices::I().ShowInfoPopup(fmt::format("-{}", damage), CentreOf(self)->Position());
}

void PawnCombat::Attack(IAttackable* attackable, AttackType attackType) {
    if (!attackable || !pawn || !pawn->Alive()) return;
    // An attackable without a pawn (a kraken's leg) takes the hit too; only a pawn is pushed.
    Pawn* target = attackable->AttackablePawn();
    if (target ? !target->Alive() : !attackable->Alive()) return;
    const PawnInventory* inventory = pawn->Inventory();
    const IPawnTool* tool = inventory ? inventory->Tool() : nullptr;
    const ToolStatsData* stats = tool && tool->Data() ? tool->Data()->ToolStats() : nullptr;
    const ToolStatsData fallback;
    const ToolStatsData& toolStats = stats ? *stats : fallback;
    // A target without a pawn or without pawn data gets 0 here, which skips the knockback but not
    // the damage.
    const float multiplier = target && target->GetPawnData() ? target->GetPawnData()->KnocbackMultiplier() : 0;
    if (multiplier > 0) {
        engine::Transform* from = CentreOf(*pawn);
        engine::Transform* to = CentreOf(*target);
        const engine::Vector3 back = (to->Position() - from->Position()).Normalized();
        // With rolls of 4 back and 2 up and a multiplier of 0.5, the push is 2 away from the
        // attacker plus 1 along the attacker's up axis.
        const engine::Vector3 push =
            (back * toolStats.KnockbackBack().GetRandom() + from->Up() * toolStats.KnockbackUp().GetRandom()) * multiplier;
        if (PawnMovement* movement = target->Movement()) movement->AddForce(push);
    }
    attackable->Damage(toolStats.Damage().GetRandom(), attackType, pawn.Get());
}

QV_TYPE_FIELDS(PawnCombat)
