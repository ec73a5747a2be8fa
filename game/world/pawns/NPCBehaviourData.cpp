/*
 * Names the tuning values of an NPC's behaviours for generic field access, with both the plain
 * ranges and their squares in the list.
 */
#include "world/pawns/NPCBehaviourData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto NPCBehaviourData::Fields() {
    using engine::Field;
    using B = NPCBehaviourData;
    // Squares are fields of their own and nothing here derives them: changing attackRange to 2
    // leaves attackRangeSqr as it was until UpdateAttackRange makes it 4.
    return engine::FieldList(
        Field("moveAcceleration", &B::moveAcceleration), Field("exitRange", &B::exitRange),
        Field("visibilityRange", &B::visibilityRange), Field("homeReturnDelay", &B::homeReturnDelay),
        Field("homeRange", &B::homeRange), Field("homeDistanceMax", &B::homeDistanceMax),
        Field("distractable", &B::distractable), Field("moveWhileAttacking", &B::moveWhileAttacking),
        Field("attackRange", &B::attackRange), Field("pathUpdateRate", &B::pathUpdateRate),
        Field("nodeReachedRange", &B::nodeReachedRange), Field("exitRangeSqr", &B::exitRangeSqr),
        Field("visibilityRangeSqr", &B::visibilityRangeSqr), Field("homeRangeSqr", &B::homeRangeSqr),
        Field("homeDistanceMaxSqr", &B::homeDistanceMaxSqr), Field("attackRangeSqr", &B::attackRangeSqr),
        Field("nodeReachedRangeSqr", &B::nodeReachedRangeSqr));
}

QV_TYPE_FIELDS(NPCBehaviourData)
