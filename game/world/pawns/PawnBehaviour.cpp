/*
 * Gives behaviours their shared footing: a serial at construction, then Initialize, which caches
 * the NPC, its transform and its tuning record. The walking, leash and distance helpers read those
 * cached values and fall back to doing nothing, false or 0 while they are null. A behaviour ends
 * by handing the NPC a new idle one, either directly or from a death listener.
 */
#include "world/pawns/PawnBehaviour.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "world/pawns/IdleBehaviour.h"
#include "world/pawns/NPC.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnMovement.h"

namespace {
std::uint64_t nextSerial = 1;
}

PawnBehaviour::PawnBehaviour() : serial(nextSerial++) {}

void PawnBehaviour::Initialize(NPC* owner) {
    npc = owner;
    startTime = engine::Time::Time();
    npcTransform = owner ? owner->transform() : nullptr;
    npcBehaviourData = owner && owner->GetNPCData() ? owner->GetNPCData()->BehaviourData() : nullptr;
}

bool PawnBehaviour::IsCurrent() const { return npc && npc->CurrentBehaviour() == this; }

void PawnBehaviour::ListenToDeathOf(Pawn* target) {
    if (!target) return;
    // The listener captures the NPC reference and the serial instead of `this`, because it can
    // outlive the behaviour that registered it.
    engine::Ref<NPC> owner = npc;
    const std::uint64_t id = serial;
    target->OnDeathEvent().AddListener([owner, id](AttackType) {
        NPC* self = owner.Get();
        if (self && self->CurrentBehaviour() && self->CurrentBehaviour()->Serial() == id)
            self->SetBehaviour(std::make_unique<IdleBehaviour>());
    });
}

void PawnBehaviour::WalkTowards(engine::Vector3 point, float deltaTime) {
    if (!npc || !npcBehaviourData) return;
    npc->SetMoveSpeed(npc->MoveSpeed() + npcBehaviourData->MoveAcceleration() * deltaTime);
    if (PawnMovement* movement = npc->Movement())
        movement->MoveToPoint(point, engine::Mathf::Clamp01(npc->MoveSpeed()), false);
}

void PawnBehaviour::Stand() {
    if (npc) npc->SetMoveSpeed(0);
}

bool PawnBehaviour::OutOfLeash() const {
    if (!npc || !npcBehaviourData) return false;
    const float leash = npcBehaviourData->HomeDistanceMaxSqr();
    // Both terms are squares: a home range of 10 and an exit range of 3 give 100 + 9, so the NPC
    // is out beyond about 10.4 units.
    return leash > 0 && npc->HomeDistanceSqr() > leash + npcBehaviourData->ExitRangeSqr();
}

float PawnBehaviour::FlatSqrDistance(engine::Vector3 point) const {
    if (!npcTransform) return 0;
    engine::Vector3 local = npcTransform->InverseTransformPoint(point);
    local.y = 0;
    return local.SqrMagnitude();
}

void PawnBehaviour::GoIdle() {
    if (npc) npc->SetBehaviour(std::make_unique<IdleBehaviour>());
}
