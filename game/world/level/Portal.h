#pragma once
// A portal: a level element and interactable that, when the player interacts with it (or an
// event list calls Teleport), leads the pawn along its path points for at most 2 seconds, then
// asks the game to change to its target level (and optionally planet and spawn point). A portal
// with a connected construction stays dormant, its interactable hidden, until the construction
// is completed.

#include "core/assets/AuthoredValueFields.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "foundation/AnimatorEventHandler.h"
#include "foundation/Optional.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/IInteractable.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/pawns/IActionTarget.h"
#include "world/pawns/ISpawnerConstruction.h"

#include <vector>

class Portal : public LevelElementBehaviour, public IInteractable, public IActionTarget {
public:
    static constexpr float WALK_TIME_LIMIT = 2.0f;

    int targetLevelIndex = 0;                 // counted from 1
    Optional<int> targetPlanetIndex;          // counted from 1
    Optional<int> targetSpawnPointIndex;      // index into the target level's spawn points
    float teleportDelay = 1;                  // passed on to the change of level
    bool playPawnTeleportAnimation = false;
    bool disablePawnColliders = false;
    bool disablePlanetGravity = false;        // the planet's gravity goes to 0 for the walk
    Optional<engine::Ref<engine::GameObject>> interactable;
    Optional<engine::Ref<ISpawnerConstruction>> connectedConstruction;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;  // authored; the portal does not use it
    float pathMoveSpeedMultiplier = 1;
    std::vector<engine::Ref<engine::Transform>> pathPoints;
    AuthoredEvent onTeleportStarted;
    bool activated = false;

    bool Active() const { return active; }

    // The player's action search finds the portal by its interactable and enters it while active.
    ActionTargetKind TargetKind() const override { return ActionTargetKind::Portal; }
    bool TargetActive() const override { return active; }

    // Shared by both interfaces.
    engine::GameObject* SceneObject() const override { return gameObject(); }
    // Activates at once, or hides the interactable until the construction is completed.
    void Initialize(Level* level) override;

    // IInteractable: entering an active portal the first time teleports the pawn.
    void OnInteractionEnter(Pawn* pawn) override;
    void OnInteractionStay(Pawn*) override {}
    void OnInteractionExit(Pawn*) override {}

    // Without a pawn: straight to the change of level.
    void Teleport();
    void Teleport(Pawn* pawn);

    static constexpr auto Fields();  // listed in Portal.cpp
    using FieldsInSource = void;

private:
    void Activate();
    engine::Routine TeleportRoutine(engine::Ref<Pawn> pawn);

    engine::Subscription constructionCompleted;
    bool active = false;
};
