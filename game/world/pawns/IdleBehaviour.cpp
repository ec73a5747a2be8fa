/*
 * Decides each late step whether a resting NPC chases an enemy, walks back to its spawn position
 * or stands still, in that order of priority.
 */
#include "world/pawns/IdleBehaviour.h"

#include "engine/core/Time.h"
#include "world/level/Level.h"
#include "world/pawns/ApproachBehaviour.h"
#include "world/pawns/NearbyPawns.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"

void IdleBehaviour::OnLateUpdate(float deltaTime) {
    if (!PawnServices::I().GameplayActive() || !npc || !npcBehaviourData) return;
    NPC& self = *npc;
    if (Level* level = self.GetLevel()) {
        const auto enemies = NearbyPawns::GetNearbyEnemies(*level, self);
        if (!enemies.empty()) {
            Pawn* nearest = enemies.front().first;
            float nearestDistance = enemies.front().second;
            for (const auto& [pawn, distance] : enemies)
                if (distance < nearestDistance) {
                    nearest = pawn;
                    nearestDistance = distance;
                }
            // Compared with a squared distance, so an NPC pushed beyond its leash ignores enemies
            // and can walk home instead.
            const float leash = npcBehaviourData->HomeDistanceMaxSqr();
            if (nearest && (leash <= 0 || self.HomeDistanceSqr() < leash)) {
                self.SetBehaviour(std::make_unique<ApproachBehaviour>(nearest));
                // This behaviour has already been replaced, and going on would let it walk or
                // stand against its successor.
                return;
            }
        }
    }
    // The delay counts from startTime, which is not reset here, so once it has passed a later push
    // is answered at once.
    if (engine::Time::Time() - startTime > npcBehaviourData->HomeReturnDelay() &&
        self.HomeDistanceSqr() > npcBehaviourData->HomeRangeSqr() && self.Movement()) {
        WalkTowards(self.Movement()->SpawnPosition(), deltaTime);
        return;
    }
    Stand();
}
