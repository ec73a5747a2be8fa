/*
 * Keeps the clock of one debuff: Activate moves the end times forward, Execute deals a tick and
 * schedules the next, and Deactivate switches the skin effect off. The owner has to poll the
 * execution and deactivation times, as nothing here runs by itself.
 */
#include "world/pawns/PawnDebuff.h"

#include "engine/core/Time.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnSkin.h"

PawnDebuff::PawnDebuff(Pawn* pawn, PawnDebuffType type, float damage, float activeRate, float passiveRate,
                       float activeDuration, float totalDuration, bool activateNow)
    : pawn(pawn),
      type(type),
      damage(damage),
      activeRate(activeRate),
      passiveRate(passiveRate),
      activeDuration(activeDuration),
      totalDuration(totalDuration) {
    if (activateNow) Activate(true);
}

void PawnDebuff::Activate(bool execute) {
    const float now = engine::Time::Time();
    deactivationTime = now + totalDuration;
    passiveTime = now + activeDuration;
    // A renewal stops here, after extending the times, so repeated calls neither tick again nor
    // shift the next tick.
    if (activated) return;
    activated = true;
    if (pawn)
        if (PawnSkin* skin = pawn->Skin()) skin->ActivateDebuff(type);
    if (execute)
        Execute();
    else
        executionTime = now + activeRate;
}

void PawnDebuff::Execute() {
    const float now = engine::Time::Time();
    // Scheduled before the damage, because a killing tick deactivates this debuff from within the
    // Damage call.
    executionTime = now + (now < passiveTime ? activeRate : passiveRate);
    if (pawn && pawn->Combat()) pawn->Combat()->Damage(damage, AttackType::Debuff, nullptr);
}

void PawnDebuff::Deactivate() {
    if (!activated) return;
    activated = false;
    if (pawn)
        if (PawnSkin* skin = pawn->Skin()) skin->DeactivateDebuff(type);
}
