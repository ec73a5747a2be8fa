#pragma once
// How an NPC thinks: one behaviour object at a time, switched by NPC::SetBehaviour and never
// reused. Distances are compared squared with the ranges of the NPC's behaviour record.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

class NPC;
class NPCBehaviourData;

class PawnBehaviour {
public:
    PawnBehaviour();
    virtual ~PawnBehaviour() = default;
    PawnBehaviour(const PawnBehaviour&) = delete;
    PawnBehaviour& operator=(const PawnBehaviour&) = delete;

    virtual void Initialize(NPC* owner);
    virtual void OnLateUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnFixedUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnDestroy() {}
    // The behaviour's type name, as the NPC reports it ("IdleBehaviour", "LockedBehaviour"...).
    virtual std::string TypeName() const = 0;

    float StartTime() const { return startTime; }
    // Unique among all behaviours ever made, so a listener can tell whether its behaviour is
    // still the current one without keeping it alive.
    std::uint64_t Serial() const { return serial; }
    // Whether this behaviour is still its NPC's current one (listeners act only then).
    bool IsCurrent() const;

protected:
    // The common walk: speed grows by the record's acceleration; the request uses it clamped to 0..1.
    void WalkTowards(engine::Vector3 point, float deltaTime);
    void Stand();
    // The NPC is farther from home than its leash (plus the exit margin) allows.
    bool OutOfLeash() const;
    // The point in the NPC body's local space with its height set to 0, squared length.
    float FlatSqrDistance(engine::Vector3 point) const;
    // Puts the NPC into a new idle behaviour.
    void GoIdle();
    // Listens to the target's death, which puts the NPC back to idle while this behaviour is
    // still its current one.
    void ListenToDeathOf(class Pawn* target);

    float startTime = 0;
    engine::Ref<NPC> npc;
    engine::Ref<engine::Transform> npcTransform;
    const NPCBehaviourData* npcBehaviourData = nullptr;

private:
    std::uint64_t serial;
};
