#pragma once
// A pawn's health: current and full health, regeneration, the burning and poisoning debuffs, and
// the start of the pawn's death when health reaches 0.

#include "world/pawns/AttackType.h"
#include "world/pawns/PawnComponent.h"
#include "world/pawns/PawnDebuff.h"
#include "world/pawns/PawnDebuffType.h"

#include <memory>
#include <vector>

class PawnHealth : public PawnComponent {
public:
    void Setup() override;
    void OnUpdate(float deltaTime) override;

    // The single writer of health.
    void SetHealth(float amount, AttackType attackType, Pawn* attacker, bool updateFull);
    void AddHealth(float amount, AttackType attackType, Pawn* attacker);
    // Full health from the record's health range plus the tools' and armor's health buffs.
    void SetFullHealth();
    void ActivateDebuff(PawnDebuffType type);
    void DeactivateDebuff(PawnDebuffType type);
    void DeactivateAllDebuffs();

    float HealthCurrent() const { return healthCurrent; }
    float HealthFull() const { return healthFull; }
    bool Alive() const { return alive; }
    const std::vector<std::unique_ptr<PawnDebuff>>& PawnDebuffs() const { return pawnDebuffs; }

private:
    float healthCurrent = 0;
    float healthFull = 0;
    bool alive = true;
    std::vector<std::unique_ptr<PawnDebuff>> pawnDebuffs;
    std::vector<std::unique_ptr<PawnDebuff>> retiredDebuffs;  // removed at death, freed next frame
    float healthRegeneratedTime = 0;
    float healthRegenerationTime = 0;
};
