#pragma once
// Turns attacks into damage with knockback, applies damage (sound, haptics, damage number, stun)
// and keeps a short window of being in combat that other parts read.

#include "world/pawns/AttackType.h"
#include "world/pawns/PawnComponent.h"

class IAttackable;

class PawnCombat : public PawnComponent {
public:
    static constexpr float COMBAT_DURATION = 2;
    static constexpr int STUN_ANIMATION_ID = 420;

    void Initialize(Pawn* owner) override { PawnComponent::Initialize(owner); }
    void OnUpdate(float deltaTime) override;

    // A hit of the tool in hand on the attackable (knockback, then damage from the tool's range).
    void Attack(IAttackable* attackable, AttackType attackType);
    void Damage(float damage, AttackType attackType, Pawn* attacker);
    void Kill(AttackType attackType, Pawn* attacker);
    void ActivateCombat(float duration);
    void DeactivateCombat() { combatActive = false; }

    bool CombatActive() const { return combatActive; }
    float CombatStartTime() const { return combatStartTime; }
    float CombatEndTime() const { return combatEndTime; }

private:
    bool combatActive = false;
    float combatStartTime = 0;
    float combatEndTime = 0;
};
