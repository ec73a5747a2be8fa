#pragma once
// A computer-controlled pawn, driven by one current behaviour at a time. NPCs far from the player
// become kinematic and skip their fixed-step work. `Friend` and `Enemy` are the kinds spawners
// release.

#include "world/pawns/NPCData.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnBehaviour.h"

#include <memory>
#include <string>
#include <vector>

class NPCActions;
class NPCMovement;
class NPCInventory;

class NPC : public Pawn {
public:
    static constexpr float PAWN_TOGGLE_SQR_DIST = 300.0f;

    std::string currentBehaviourName;
    bool showInteractionRange = false;
    bool showVisibilityRange = false;
    bool showAttackRange = false;
    bool showHomeRange = false;
    bool showHomeDistanceMax = false;

    ~NPC() override;

    // Only NPC records are accepted (anything else is logged and ignored).
    void SetData(PawnData* data) override;
    void Initialize(Level* level) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    void Death(AttackType attackType, Pawn* killer) override;
    void ForceSetup() override;

    // Ends the current behaviour, starts this one and lets it think once at once; null ignored.
    void SetBehaviour(std::unique_ptr<PawnBehaviour> behaviour);

    PawnBehaviour* CurrentBehaviour() const { return currentBehaviour.get(); }
    NPCData* GetNPCData() const { return npcData.Get(); }
    float MoveSpeed() const { return moveSpeed; }
    void SetMoveSpeed(float value) { moveSpeed = value; }
    bool IsLocked() const { return currentBehaviourName == "LockedBehaviour"; }
    float HomeDistanceSqr() const;
    NPCActions* GetActions() const { return actionsView.Get(); }
    NPCMovement* GetMovement() const { return movementView.Get(); }
    NPCInventory* GetInventory() const { return inventoryView.Get(); }

private:
    void SetViews();
    void DropLoot(Pawn* killer);

    engine::Ref<NPCActions> actionsView;
    engine::Ref<NPCMovement> movementView;
    engine::Ref<NPCInventory> inventoryView;
    std::unique_ptr<PawnBehaviour> currentBehaviour;
    // Behaviours replaced while they ran; freed at the next late step.
    std::vector<std::unique_ptr<PawnBehaviour>> endedBehaviours;
    engine::Ref<NPCData> npcData;
    float moveSpeed = 0;
    static constexpr int MAX_IMMEDIATE_SWITCHES = 8;
    int switchDepth = 0;
};

class Friend : public NPC {
public:
    void Initialize(Level* level) override;
};

class Enemy : public NPC {
public:
    void Initialize(Level* level) override;
};
