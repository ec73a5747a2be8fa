/*
 * Finds the active pawns an NPC can see, with their squared distances. Both queries share one walk
 * over the level's pawns and differ only in the test that rejects a pawn.
 */
#include "world/pawns/NearbyPawns.h"

#include "world/level/Level.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"

namespace NearbyPawns {

namespace {

template <class Skip>
PawnDistances Gather(const Level& level, const NPC& npc, Skip skip) {
    PawnDistances result;
    const NPCBehaviourData* data = npc.GetNPCData() ? npc.GetNPCData()->BehaviourData() : nullptr;
    // An NPC without data or behaviour has no visibility range, so it sees nobody.
    if (!data) return result;
    const float range = data->VisibilityRangeSqr();
    const engine::Vector3 position = npc.transform()->Position();
    const auto& pawns = level.ActivePawns();
    for (auto i = pawns.size(); i-- > 0;) {
        Pawn* pawn = pawns[i].Get();
        if (!pawn) continue;
        // The distance first: most pawns of a planet are out of sight, and the skip tests cost more.
        const float distance = (pawn->transform()->Position() - position).SqrMagnitude();
        // Both sides are squared, which saves a root: an offset of (3, 0, 4) gives 25 and is kept
        // when the squared range is 25.
        if (distance <= range && !skip(*pawn)) result.emplace_back(pawn, distance);
    }
    return result;
}

}  // namespace

PawnDistances GetNearbyPawns(const Level& level, const NPC& npc) {
    return Gather(level, npc, [&npc](const Pawn& pawn) { return &pawn == &npc; });
}

PawnDistances GetNearbyEnemies(const Level& level, const NPC& npc) {
    const Gang gang = npc.Gang();
    return Gather(level, npc, [gang](const Pawn& pawn) {
        if (pawn.Gang() == gang) return true;
        // The cast gives null for a pawn that is no NPC, so the lock test never rejects the
        // player.
        const auto* other = dynamic_cast<const NPC*>(&pawn);
        return other && other->IsLocked();
    });
}

}  // namespace NearbyPawns
