#pragma once
// How an NPC kind thinks: speeds, ranges and switches of its behaviours (an authored data asset).
// The behaviours read the squared ranges, which are stored beside the plain ones; the Update
// operations recompute a square when its range is edited.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"

class NPCBehaviourData : public engine::DataAsset {
public:
    float moveAcceleration = 0.2f;  // growth per second of the NPC's walking speed
    float exitRange = 0.1f;         // margin before a behaviour gives up
    float visibilityRange = 5;
    float homeReturnDelay = 2;      // seconds idle before walking home
    float homeRange = 1;
    float homeDistanceMax = 0;      // leash; 0 or less: none
    bool distractable = true;
    bool moveWhileAttacking = true;
    float attackRange = 1.2f;
    float pathUpdateRate = 0.5f;
    float nodeReachedRange = 1.2f;
    float exitRangeSqr = 0;
    float visibilityRangeSqr = 0;
    float homeRangeSqr = 0;
    float homeDistanceMaxSqr = 0;
    float attackRangeSqr = 0;
    float nodeReachedRangeSqr = 0;

    float MoveAcceleration() const { return moveAcceleration; }
    float ExitRange() const { return exitRange; }
    float VisibilityRange() const { return visibilityRange; }
    float HomeReturnDelay() const { return homeReturnDelay; }
    float HomeRange() const { return homeRange; }
    float HomeDistanceMax() const { return homeDistanceMax; }
    bool Distractable() const { return distractable; }
    bool MoveWhileAttacking() const { return moveWhileAttacking; }
    float AttackRange() const { return attackRange; }
    float PathUpdateRate() const { return pathUpdateRate; }
    float NodeReachedRange() const { return nodeReachedRange; }
    float ExitRangeSqr() const { return exitRangeSqr; }
    float VisibilityRangeSqr() const { return visibilityRangeSqr; }
    float HomeRangeSqr() const { return homeRangeSqr; }
    float HomeDistanceMaxSqr() const { return homeDistanceMaxSqr; }
    float AttackRangeSqr() const { return attackRangeSqr; }
    float NodeReachedRangeSqr() const { return nodeReachedRangeSqr; }

    void UpdateExitRange() { exitRangeSqr = exitRange * exitRange; }
    void UpdateVisibilityRange() { visibilityRangeSqr = visibilityRange * visibilityRange; }
    void UpdateHomeRange() { homeRangeSqr = homeRange * homeRange; }
    void UpdateHomeDistanceMax() { homeDistanceMaxSqr = homeDistanceMax * homeDistanceMax; }
    void UpdateAttackRange() { attackRangeSqr = attackRange * attackRange; }
    void UpdateNodeReachedRange() { nodeReachedRangeSqr = nodeReachedRange * nodeReachedRange; }
    void UpdateAllRanges() {
        UpdateExitRange();
        UpdateVisibilityRange();
        UpdateHomeRange();
        UpdateHomeDistanceMax();
        UpdateAttackRange();
        UpdateNodeReachedRange();
    }

    static constexpr auto Fields();  // listed in NPCBehaviourData.cpp
    using FieldsInSource = void;
};
