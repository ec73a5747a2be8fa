#pragma once
// What a pawn does with its hands: the current action (idle, using a tool, stunned), its cooldown
// and the things it is interacting with. Every fixed step the player's and the NPCs' subclasses
// look in front of the pawn and start the fitting action themselves.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "features/economy/ToolType.h"
#include "world/pawns/PawnAction.h"
#include "world/pawns/PawnComponent.h"

#include <array>
#include <vector>

class IInteractable;

class PawnActions : public PawnComponent {
public:
    // The weapons a pawn fights with, in order of preference.
    static constexpr std::array<ToolType, 3> ATTACK_TOOLS{ToolType::Sword, ToolType::Axe, ToolType::Pickaxe};

    void Initialize(Pawn* owner) override;
    void OnDeath(AttackType attackType, Pawn* killer) override;

    virtual void Interact(IInteractable* interactable);
    virtual void FinishCurrentAction();
    // A non-idle action starts only while no other runs; Idle always goes through.
    virtual void ExecuteAction(PawnAction action, float actionCooldown, int animationId, float autoFinishAfter);
    virtual void ClearInteractables();

    PawnAction CurrentAction() const { return pawnAction; }
    bool ActionAvailable() const { return actionAvailable; }
    float ActionAvailableTime() const { return actionAvailableTime; }
    std::vector<IInteractable*> Interactables() const;

protected:
    struct Listed {
        IInteractable* interactable = nullptr;
        engine::Ref<engine::Object> life;  // reads null once the interactable's component is gone
    };

    // The searches run only while a new action may start and its cooldown is over.
    bool SearchAllowed() const;
    bool IsListed(const IInteractable* interactable) const;
    // Every listed interactable not in `keep`, last to first, is left.
    void ExitInteractablesExcept(const std::vector<IInteractable*>& keep);
    // An attackable of another gang that is alive, met by a pawn owning a weapon: swing it.
    bool CheckAttackable(engine::Collider* collider);

    std::vector<Listed> interactables;

private:
    void SetActionCooldown(float cooldown);
    void ExecuteInteraction(IInteractable* interactable);
    static engine::Routine FinishCurrentActionSequnce(PawnActions* self);
    static engine::Routine ExecuteActionSequence(PawnActions* self, PawnAction action, float autoFinishAfter);

    PawnAction pawnAction = PawnAction::Idle;
    bool actionAvailable = false;
    float actionAvailableTime = 0;
};

// The player's search: a sphere in front of the skin's centre, over interactables and attackables.
class PlayerActions : public PawnActions {
public:
    void Initialize(Pawn* owner) override;
    void OnFixedUpdate(float fixedDeltaTime) override;

private:
    bool CheckPickup(engine::Collider* collider, std::vector<IInteractable*>& nearby);
    bool CheckResource(engine::Collider* collider);
    // A portal, refinery, coming-soon marker, construction, ship or raft: stand there.
    bool CheckInteraction(engine::Collider* collider, int kind, std::vector<IInteractable*>& nearby);

    int actionsLayerMask = 0;
    std::vector<engine::Collider*> overlaps;
};

// An NPC's search: one ray along the skin's forward, over attackables.
class NPCActions : public PawnActions {
public:
    void Initialize(Pawn* owner) override;
    void OnFixedUpdate(float fixedDeltaTime) override;

private:
    int actionsLayerMask = 0;
};
