#pragma once
// Close in on the target and face it, so that the NPC's action search swings its weapon.

#include "world/pawns/PawnBehaviour.h"

class Pawn;

class AttackBehaviour : public PawnBehaviour {
public:
    explicit AttackBehaviour(Pawn* target);

    void Initialize(NPC* owner) override;
    void OnLateUpdate(float deltaTime) override;
    std::string TypeName() const override { return "AttackBehaviour"; }

    Pawn* TargetPawn() const { return targetPawn.Get(); }

private:
    engine::Ref<Pawn> targetPawn;
    engine::Ref<engine::Transform> targetTransform;
};
