#pragma once
// A part of a pawn (health, combat, actions, movement, inventory, health bar) on the body or one of
// its children. The pawn calls its parts' steps; parts have no engine callbacks of their own for
// them. Every step does nothing here except Initialize, which stores the pawn.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/pawns/AttackType.h"

class Pawn;
class PawnData;
class Planet;

class PawnComponent : public engine::Behaviour {
public:
    virtual void Initialize(Pawn* owner) { pawn = owner; }
    virtual void Setup() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnLateUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnFixedUpdate(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void OnDeath(AttackType attackType, Pawn* killer) {
        (void)attackType;
        (void)killer;
    }

    Pawn* GetPawn() const { return pawn.Get(); }

protected:
    ::Planet* GetPlanet() const;
    PawnData* GetPawnData() const;

    engine::Ref<Pawn> pawn;
};
