#pragma once
// The level's queries for the pawns near an NPC: active pawns within the NPC's visibility range
// (squared distances, inclusive), walked from the last active pawn to the first.

#include <utility>
#include <vector>

class Level;
class NPC;
class Pawn;

namespace NearbyPawns {

using PawnDistances = std::vector<std::pair<Pawn*, float>>;

PawnDistances GetNearbyPawns(const Level& level, const NPC& npc);
// Leaves out pawns of the NPC's own gang (the NPC itself included) and locked NPCs.
PawnDistances GetNearbyEnemies(const Level& level, const NPC& npc);

}  // namespace NearbyPawns
