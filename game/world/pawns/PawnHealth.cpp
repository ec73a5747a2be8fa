/*
 * Owns a pawn's health and its list of debuffs. Hits, regeneration and the initial fill all end in
 * SetHealth, which clamps the value, keeps the regeneration timers and starts death when health
 * reaches 0. OnUpdate regenerates, hides the full health bar and then runs the debuffs, whose
 * ticks come back through PawnCombat into SetHealth. A tick can therefore kill the pawn and empty
 * the list while OnUpdate is still walking it.
 */
#include "world/pawns/PawnHealth.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Time.h"
#include "world/pawns/IPawnArmor.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnUI.h"

#include <algorithm>

namespace {

// The record's health tuning in force, or its fallback when it was never set up.
PawnHealthData HealthDataOf(const PawnData& data) {
    if (const PawnHealthData* health = data.HealthData()) return *health;
    return data.GetFallbackHealthData();
}

}  // namespace

// Item buffs are read from the inventory at this moment, so tools and armor have to be in place
// beforehand to count.
void PawnHealth::Setup() { SetFullHealth(); }

void PawnHealth::SetHealth(float amount, AttackType attackType, Pawn* attacker, bool updateFull) {
    const PawnData* data = GetPawnData();
    if (data && data->Type() == PawnType::Player && PawnServices::I().GodMode()) {
        // Returning here skips the death branch as well, so no hit can kill the player in this
        // mode.
        healthCurrent = healthFull = Pawn::LARGEST_DAMAGE;
        return;
    }
    const float now = engine::Time::Time();
    if (updateFull) healthFull = amount;
    // Hits, debuff ticks included, push regeneration back by the record's delay. None is exempt
    // because regeneration and refills use it.
    if (attackType != AttackType::None && attackType != AttackType::Shark && data)
        healthRegenerationTime = now + HealthDataOf(*data).hrd;
    // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined
    // when its bounds are reversed.
    healthCurrent = std::clamp(amount, 0.0f, std::max(healthFull, 0.0f));
    if (healthCurrent != 0) {
        alive = true;
        // Leaves the health bar visible for two more seconds after health is full; OnUpdate reads
        // this time.
        if (healthCurrent == healthFull) healthRegeneratedTime = now + 2;
    } else if (alive) {
        // Cleared before Death is called, so another write of 0 from inside it cannot start a
        // second death.
        alive = false;
        DeactivateAllDebuffs();
        if (pawn) pawn->Death(attackType, attacker);
    }
}

void PawnHealth::AddHealth(float amount, AttackType attackType, Pawn* attacker) {
    SetHealth(healthCurrent + amount, attackType, attacker, false);
}

void PawnHealth::SetFullHealth() {
    float buff = 0;
    if (pawn)
        if (PawnInventory* inventory = pawn->Inventory()) {
            // Every tool in the inventory counts, not just the one in hand: a base of 10 with tool
            // buffs of 5 and armor buffs of 3 gives 18.
            for (const auto& [type, tool] : inventory->Tools())
                if (tool && tool->Data() && tool->Data()->ToolStats()) buff += tool->Data()->ToolStats()->HealthBuff();
            for (const auto& [type, armor] : inventory->Armors())
                if (armor && armor->Data() && armor->Data()->ArmorStats()) buff += armor->Data()->ArmorStats()->HealthBuff();
        }
    float base = 1;
    if (const PawnData* data = GetPawnData()) {
        const PawnHealthData health = HealthDataOf(*data);
        base = health.h0 == health.h1 ? health.h0 : health.HealthRange().GetRandom();
    }
    SetHealth(buff + base, AttackType::None, nullptr, true);
    if (pawn)
        if (PawnUI* ui = pawn->UI()) ui->SetHealth(healthCurrent);
}

void PawnHealth::OnUpdate(float deltaTime) {
    (void)deltaTime;
    // Debuffs retired by a death are freed here, once the tick that caused it has returned.
    retiredDebuffs.clear();
    const float now = engine::Time::Time();
    const PawnData* data = GetPawnData();
    if (data) {
        const PawnHealthData health = HealthDataOf(*data);
        // A fixed step per frame: `hrr` is the number of frames a full refill takes.
        if (health.hrr > 0 && alive && now > healthRegenerationTime) {
            if (healthCurrent < healthFull) {
                // With full health 100 and `hrr` 200 each frame adds 0.5, and the clamp in
                // SetHealth makes the last step land exactly on full.
                SetHealth(healthCurrent + healthFull / health.hrr, AttackType::None, nullptr, false);
            } else if (PawnUI* ui = pawn ? pawn->UI() : nullptr) {
                if (ui->HealthBarEnabled() && now > healthRegeneratedTime) {
                    ui->ToggleHealthBar(false, true, false);
                    ui->SetHealth(healthFull);
                }
            }
        }
    }
    // Walked backwards so that erasing an entry does not shift those still to be visited.
    for (auto i = pawnDebuffs.size(); i-- > 0;) {
        if (i >= pawnDebuffs.size()) continue;  // a tick may have killed the pawn and cleared the list
        PawnDebuff* debuff = pawnDebuffs[i].get();
        if (!debuff) {
            pawnDebuffs.erase(pawnDebuffs.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (now > debuff->DeactivationTime()) {
            // Expiry is tested before the tick, so a tick that falls due after the end time is
            // dropped.
            debuff->Deactivate();
            pawnDebuffs.erase(pawnDebuffs.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (now > debuff->ExecutionTime()) {
            debuff->Execute();
        }
    }
}

void PawnHealth::ActivateDebuff(PawnDebuffType type) {
    if (!alive) return;
    for (auto i = pawnDebuffs.size(); i-- > 0;) {
        if (pawnDebuffs[i] && pawnDebuffs[i]->Type() == type) {
            // Calling this while the pawn stays on the ground only extends the running debuff,
            // which keeps one entry per type.
            pawnDebuffs[i]->Activate(true);
            return;
        }
    }
    // Fixed when the debuff is created: full health of 50 gives 5 per tick, even if full health
    // changes later.
    const float damage = healthFull * 0.1f;
    switch (type) {
        case PawnDebuffType::Fire:
            // One contact without renewal ticks at about 0, 0.5, 1.5, 2.5, 3.5 and 4.5 seconds,
            // six tenths of full health in all.
            pawnDebuffs.push_back(std::make_unique<PawnDebuff>(pawn.Get(), type, damage, 0.5f, 1.0f, 0.1f, 5.0f, false));
            break;
        case PawnDebuffType::Poison:
            // One contact ticks once and expires after 0.1 seconds, before the next tick at 0.5;
            // further ticks need constant renewal.
            pawnDebuffs.push_back(std::make_unique<PawnDebuff>(pawn.Get(), type, damage, 0.5f, 0.5f, 0.1f, 0.1f, false));
            break;
        default: return;
    }
    // Listed before the first tick, which may kill the pawn and clear the list.
    PawnDebuff* created = pawnDebuffs.back().get();
    created->Activate(true);
}

void PawnHealth::DeactivateDebuff(PawnDebuffType type) {
    for (auto i = pawnDebuffs.size(); i-- > 0;) {
        if (pawnDebuffs[i] && pawnDebuffs[i]->Type() == type) {
            pawnDebuffs[i]->Deactivate();
            // Frees the debuff at once, unlike DeactivateAllDebuffs, so this must not be called
            // from inside that debuff's own tick.
            pawnDebuffs.erase(pawnDebuffs.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void PawnHealth::DeactivateAllDebuffs() {
    // Taken out first: a deactivation never runs into a list that changes under it.
    // Kept until the next frame: the killing tick may be running inside one of them.
    for (auto i = pawnDebuffs.size(); i-- > 0;)
        if (pawnDebuffs[i]) pawnDebuffs[i]->Deactivate();
    for (auto& debuff : pawnDebuffs) retiredDebuffs.push_back(std::move(debuff));
    pawnDebuffs.clear();
}

QV_TYPE_FIELDS(PawnHealth)
