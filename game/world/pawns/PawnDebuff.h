#pragma once
// One damage-over-time effect on a pawn (burning, poisoning). While it is renewed within its
// active duration it ticks at the active rate; after renewal stops it ticks at the passive rate
// until its total duration after the last renewal has run out.

#include "engine/core/Ref.h"
#include "world/pawns/PawnDebuffType.h"

class Pawn;

class PawnDebuff {
public:
    PawnDebuff(Pawn* pawn, PawnDebuffType type, float damage, float activeRate, float passiveRate, float activeDuration,
               float totalDuration, bool activateNow);

    // Renews the debuff; the first activation switches its effects on and, with `execute`, ticks
    // at once (else the first tick is due one active rate later).
    void Activate(bool execute);
    void Deactivate();
    void Execute();

    PawnDebuffType Type() const { return type; }
    float Damage() const { return damage; }
    bool Activated() const { return activated; }
    float ExecutionTime() const { return executionTime; }
    float DeactivationTime() const { return deactivationTime; }

private:
    engine::Ref<Pawn> pawn;
    PawnDebuffType type;
    float damage;
    float activeRate;
    float passiveRate;
    float activeDuration;
    float totalDuration;
    bool activated = false;
    float passiveTime = 0;
    float executionTime = 0;
    float deactivationTime = 0;
};
