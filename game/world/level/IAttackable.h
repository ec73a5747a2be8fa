#pragma once
// Something that combat and tools can damage; found among a hit collider's parents.
// AttackablePawn is the pawn itself for pawns and null for anything else; the attacker passed to
// Damage is null when the damage does not come from a pawn.

#include "world/pawns/Gang.h"

class Pawn;
enum class AttackType : int;

class IAttackable {
public:
    virtual ~IAttackable() = default;

    virtual bool Alive() const = 0;
    virtual ::Gang Gang() const = 0;
    virtual Pawn* AttackablePawn() const = 0;
    virtual void Damage(float damage, AttackType attackType, Pawn* attacker) = 0;
};
