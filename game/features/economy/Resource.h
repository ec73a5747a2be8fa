#pragma once
// One resource node (a tree, a rock, a crystal): hit points drawn from the level's tuning, tools
// below the required level refused, each hit turned into whole resources through a fractional
// drop counter and put into the item save at once, shown flying to the pawn; its visual stages
// switch off as it wears down, and it regrows after a delay. Repeated hits by a player who does
// not move trigger the idle interstitial.

#include "core/Effect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "features/economy/ResourceData.h"
#include "foundation/Optional.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/IInteractable.h"
#include "world/level/LevelElementBehaviour.h"
#include "world/pawns/IActionTarget.h"

#include <vector>

class Planet;

class Resource : public LevelElementBehaviour, public IInteractable, public IActionTarget {
public:
    static constexpr float ANIMATOR_TOGGLE_SQR_DIST = 100.0f;
    static constexpr int PICKUP_OBJECTS_MAX = 10;

    // Authored.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> collider;
    engine::Ref<::ResourceData> resourceData;
    engine::Ref<engine::GameObject> resourceStageStatic;  // may be absent
    std::vector<engine::Ref<engine::GameObject>> resourceStages;
    Optional<std::vector<Effect>> gatherStageEffects;
    Optional<std::vector<Effect>> gatherCompleteEffects;
    Optional<std::vector<Effect>> fullResourcesEffects;
    AuthoredEvent onGathered;

    // Shared by both interfaces.
    engine::GameObject* SceneObject() const override { return gameObject(); }
    void Initialize(::Level* level) override;
    // The animator runs only within 10 units of the player.
    void OnFixedUpdate(float fixedDeltaTime) override;

    // One hit by the pawn's held tool.
    void OnInteractionEnter(Pawn* pawn) override;
    void OnInteractionStay(Pawn*) override {}
    void OnInteractionExit(Pawn*) override {}

    // Applies one hit's damage: health, drop counter, stages, save, flying pickups and the popup.
    void Gather(Pawn* pawn, float damage);

    // IActionTarget
    ActionTargetKind TargetKind() const override { return ActionTargetKind::Resource; }
    ToolType TargetToolType() const override { return resourceData ? resourceData->ToolType() : ToolType::None; }

    ::ResourceData* ResourceData() const { return resourceData.Get(); }
    float HealthCurrent() const { return healthCurrent; }
    float HealthTotal() const { return healthTotal; }
    float RegenerationRateCurrent() const { return regenerationRateCurrent; }
    int CurrentStage() const { return currentStage; }
    float CurrentDrop() const { return currentDrop; }
    int MaxIdleInteractions() const { return maxIdleInteractions; }
    int PotentialIdleInteractions() const { return potentialIdleInteractions; }

    static constexpr auto Fields();  // listed in Resource.cpp
    using FieldsInSource = void;

private:
    engine::Routine RegenerationSequence();
    void IdleCheck(Pawn* pawn);
    void ThrowPickups(Pawn* pawn, int dropAmount);
    void ToggleFullEffects(bool enable);

    float healthTotal = 0;
    float healthCurrent = 0;
    float regenerationRateCurrent = 0;
    int currentStage = 0;
    float currentDrop = 0;
    int maxIdleInteractions = 0;
    int potentialIdleInteractions = 0;
    engine::Vector3 previousInteractionPlayerPosition = engine::Vector3::Zero();
    engine::Ref<::Planet> planet;
};
