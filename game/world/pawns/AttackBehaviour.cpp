/*
 * Keeps an NPC pressing its target once ApproachBehaviour has brought it within range. Each late
 * update first checks for reasons to stop: a lost or dead target, the leash, or too great a
 * distance, which returns to the approach. It then casts a ray ahead and stands still if that
 * meets the target, or otherwise walks on.
 */
#include "world/pawns/AttackBehaviour.h"

#include "core/assets/AssetManager.h"
#include "engine/physics/Physics.h"
#include "world/pawns/ApproachBehaviour.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnSkin.h"

AttackBehaviour::AttackBehaviour(Pawn* target) : targetPawn(target), targetTransform(target ? target->transform() : nullptr) {}

void AttackBehaviour::Initialize(NPC* owner) {
    PawnBehaviour::Initialize(owner);
    ListenToDeathOf(targetPawn.Get());
}

void AttackBehaviour::OnLateUpdate(float deltaTime) {
    if (!npc || !npc->Alive() || !npcBehaviourData) return;
    NPC& self = *npc;
    // A target that is gone or dead ends the attack.
    if (!targetPawn || !targetPawn->Alive() || !targetTransform) {
        GoIdle();
        return;
    }
    if (OutOfLeash()) {
        GoIdle();
        return;
    }
    const NPCBehaviourData& data = *npcBehaviourData;
    const engine::Vector3 followed = targetTransform->Position();
    // The limit for leaving is wider than the one for entering, so an NPC at the edge does not
    // flip between the two behaviours. With squared ranges of 4 and 1 it attacks from 4 and chases
    // again only beyond 5.
    if (FlatSqrDistance(followed) > data.AttackRangeSqr() + data.ExitRangeSqr()) {
        self.SetBehaviour(std::make_unique<ApproachBehaviour>(targetPawn.Get()));
        return;
    }
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    const int pawnMask = assets ? assets->Layers().pawn : 0;
    const PawnSkin* skin = self.Skin();
    const engine::Vector3 forward = skin ? skin->CenterPoint()->Forward() : self.transform()->Forward();
    const engine::Rigidbody* body = self.GetRigidbody();
    const engine::Vector3 origin = body ? body->Position() : self.transform()->Position();
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(origin, forward, data.AttackRange(), pawnMask)) {
        engine::Collider* c = hit.collider.Get();
        // The ray starts at the NPC's own position, so its own collider must not count as a hit.
        if (!c || c == self.GetCollider()) continue;
        Pawn* other = c->GetComponent<Pawn>();
        if (!other) continue;
        if (other == targetPawn.Get()) {
            Stand();
            return;
        }
        if (data.Distractable() && other->Gang() != targetPawn->Gang()) targetPawn = other;
    }
    if (!data.MoveWhileAttacking() && self.Actions() && self.Actions()->CurrentAction() == PawnAction::UsingTool)
        Stand();
    else
        WalkTowards(followed, deltaTime);
}
