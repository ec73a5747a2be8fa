/*
 * Moves an NPC either after a pawn or along a list of transforms, and hasTargetPawn decides which
 * for the object's whole life. A chase walks straight at the pawn and hands over to
 * AttackBehaviour within range. A walk asks the level for a node path for each leg, follows it
 * node by node, and ends in DestinationReached. Both give up and go idle outside the leash.
 */
#include "world/pawns/ApproachBehaviour.h"

#include "engine/core/Time.h"
#include "world/level/Level.h"
#include "world/level/Pathfinding.h"
#include "world/pawns/AttackBehaviour.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnMovement.h"

ApproachBehaviour::ApproachBehaviour(Pawn* target)
    : hasTargetPawn(true), targetPawn(target), targetTransform(target ? target->transform() : nullptr) {
    if (target) targetPosition = target->transform()->Position();
}

ApproachBehaviour::ApproachBehaviour(std::vector<engine::Ref<engine::Transform>> points, Callback callback)
    : destinationReachedCallback(std::move(callback)), targetPath(std::move(points)) {
    // The argument has been moved from by now, so the first leg comes from targetPath. An empty
    // list leaves no target, and the first update goes idle without running the callback.
    targetTransform = targetPath.empty() ? nullptr : targetPath.front();
    if (targetTransform) targetPosition = targetTransform->Position();
}

// Leaves targetPath empty, so the first NextLeg already finds no further leg and ends the walk.
ApproachBehaviour::ApproachBehaviour(engine::Transform* target, Callback callback)
    : targetTransform(target), destinationReachedCallback(std::move(callback)) {
    if (target) targetPosition = target->Position();
}

void ApproachBehaviour::Initialize(NPC* owner) {
    PawnBehaviour::Initialize(owner);
    if (hasTargetPawn)
        ListenToDeathOf(targetPawn.Get());
    else
        UpdatePath(targetTransform.Get());
}

void ApproachBehaviour::UpdatePath(engine::Transform* target) {
    targetTransform = target;
    pathPointIndex = 0;
    path.clear();
    pathFound = false;
    if (!target || !npc) return;
    Level* level = npc->GetLevel();
    const engine::Rigidbody* body = npc->GetRigidbody();
    const engine::Vector3 start = body ? body->Position() : npc->transform()->Position();
    // If no path is found, or the level is null, path stays empty and the NPC heads straight for
    // the target.
    if (level)
        if (auto found = level->Pathfinding().FindPath(start, target->Position()); found && !found->empty())
            path = std::move(*found);
    pathFound = !path.empty();
    targetPosition = pathFound ? path.front() : target->Position();
    pathUpdateTime = engine::Time::Time() + (npcBehaviourData ? npcBehaviourData->PathUpdateRate() : 0);
}

void ApproachBehaviour::NextLeg() {
    ++targetPathPointIndex;
    if (targetPathPointIndex < static_cast<int>(targetPath.size()))
        UpdatePath(targetPath[static_cast<std::size_t>(targetPathPointIndex)].Get());
    else
        DestinationReached();
}

void ApproachBehaviour::DestinationReached() {
    // Runs before npc is tested, because the callback can execute any code.
    if (destinationReachedCallback) destinationReachedCallback();
    if (!npc) return;
    if (PawnMovement* movement = npc->Movement()) movement->SetSpawnPoint(targetTransform.Get());
    GoIdle();
}

void ApproachBehaviour::OnLateUpdate(float deltaTime) {
    if (!npc || !npcBehaviourData) return;
    if (!targetTransform || OutOfLeash()) {
        GoIdle();
        return;
    }
    const NPCBehaviourData& data = *npcBehaviourData;
    const float d = FlatSqrDistance(targetTransform->Position());
    if (!hasTargetPawn) {
        // A leg ends either close to its transform or once its nodes run out. With three nodes the
        // index goes 0, 1, 2, and reaching the last makes it 3, which starts the next leg.
        if (d > data.NodeReachedRangeSqr()) {
            if (pathFound && FlatSqrDistance(targetPosition) < data.NodeReachedRangeSqr()) {
                ++pathPointIndex;
                if (pathPointIndex < static_cast<int>(path.size()))
                    targetPosition = path[static_cast<std::size_t>(pathPointIndex)];
                else
                    NextLeg();
            }
            // NextLeg may just have ended the walk and gone idle, in which case this behaviour
            // must not move the NPC any more.
            if (IsCurrent()) WalkTowards(targetPosition, deltaTime);
        } else {
            NextLeg();
        }
        return;
    }
    Pawn* target = targetPawn.Get();
    if (!target) {
        GoIdle();
        return;
    }
    if (!target->Alive()) return;  // its death listener puts the NPC back to idle
    // The squares are added, not the distances: squared ranges of 100 and 9 give up beyond 109,
    // about 10.4 units.
    if (d > data.VisibilityRangeSqr() + data.ExitRangeSqr()) {
        GoIdle();
    } else if (d <= data.AttackRangeSqr()) {
        npc->SetBehaviour(std::make_unique<AttackBehaviour>(target));
    } else if (!data.MoveWhileAttacking() && npc->Actions() && npc->Actions()->CurrentAction() == PawnAction::UsingTool) {
        Stand();
    } else {
        WalkTowards(target->transform()->Position(), deltaTime);
    }
}
