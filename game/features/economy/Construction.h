#pragma once
// A build site (a bridge, a refinery's shell, a harbour, a portal...) that the player completes by
// standing at it: resources flow from the item save into the site in small portions (shown as
// flying objects); when all of a stage's resources arrived, the site's animation builds the next
// stage; after the last one the site is complete, plays its completion and invokes its authored
// events (which unlock further parts of the planet). Progress is saved in the level save, always
// together with the item file.

#include "core/Effect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "features/economy/Building.h"
#include "features/economy/ConstructionSoundType.h"
#include "features/economy/RequiredResource.h"
#include "features/economy/ResourceCollection.h"
#include "features/economy/ResourceType.h"
#include "foundation/Optional.h"
#include "world/level/AuthoredEvent.h"
#include "world/pawns/ISpawnerConstruction.h"

#include <utility>
#include <vector>

class ConstructionUI;

// An authored event list invoked after a delay in seconds.
struct ConstructionDelayedEvent {
    float eventDelay = 0;
    AuthoredEvent action;

    static constexpr auto Fields();  // listed in Construction.cpp
    using FieldsInSource = void;
};

class Construction : public Building, public ISpawnerConstruction {
public:
    using RequiredResource = ::RequiredResource;

    // Authored.
    engine::Ref<ConstructionUI> constructionUI;
    bool showInterstitial = true;
    bool unlockedInitially = true;
    bool disableAnimatorOnCompleted = false;
    engine::Ref<engine::Animator> interactableAnimator;
    engine::Ref<AnimatorEventHandler> interactableAnimatorEventHandler;
    int stageInitial = 0;
    std::vector<ResourceCollection> stageRequirements;
    Optional<std::vector<Effect>> stageCompleteEffects;
    Optional<std::vector<Effect>> constructionCompleteEffects;
    ConstructionSoundType soundType = ConstructionSoundType::Tile;
    ConstructionDelayedEvent onComplete;
    AuthoredEvent onCompleted;

    void OnEnable() override;
    void Initialize(::Level* level) override;
    void OnInteractionEnter(Pawn* pawn) override;
    void OnInteractionStay(Pawn* pawn) override;
    void OnInteractionExit(Pawn* pawn) override;

    // One delivery step: a portion of every resource still missing, at most once per cooldown.
    void Interact(Pawn* pawn);
    // One portion of one resource, taken from the item save at once.
    void Construct(Pawn* pawn, ResourceData* resourceData, int resourceAmount);
    void CompleteStage();
    void CompleteConstruction();
    // Bound to authored events.
    void Unlock();
    void TrackChunkCompleted();

    // IActionTarget
    ActionTargetKind TargetKind() const override { return ActionTargetKind::Construction; }
    // ISpawnerConstruction
    bool Completed() const override { return completed; }
    engine::Event<>& OnCompleted() override { return completedEvent; }

    bool Unlocked() const { return unlocked; }
    bool CompletedInitially() const { return completedInitially; }
    bool InteractionAvailable() const { return interactionAvailable; }
    int CurrentStage() const { return currentStage; }
    int StageInitial() const { return stageInitial; }
    int StageCount() const { return static_cast<int>(stageRequirements.size()); }
    const std::vector<ResourceCollection>& StageRequirements() const { return stageRequirements; }
    const std::vector<ResourceType>& ResourceTypes() const { return resourceTypes; }
    // The current stage's requirements by resource type, in the order of the stage's set.
    using ResourceTable = std::vector<std::pair<ResourceType, RequiredResource>>;
    const ResourceTable& CurrentResources() const { return currentResources; }
    // The requirement of the type in the current stage; null when it has none.
    const RequiredResource* CurrentResource(ResourceType type) const;
    ConstructionSoundType SoundType() const { return soundType; }
    ConstructionUI* UI() const { return constructionUI.Get(); }
    int InteractionStreak() const { return interactionStreak; }

    static constexpr auto Fields();  // listed in Construction.cpp
    using FieldsInSource = void;

private:
    void CheckState();
    void CheckStage();
    void BuildCurrentResources();
    void RaiseActiveResources(bool onEnter);
    // The stage and sent amounts into the level record, written together with the item file.
    void SaveProgress();
    void InvokeCompleted();
    static engine::Routine CompletionSequence(engine::Ref<Construction> self);

    bool unlocked = false;
    bool completed = false;
    bool completedInitially = false;
    bool interactionAvailable = true;
    int currentStage = 0;
    int interactionStreak = 0;
    float interactionPreviousTime = -1000;
    float constructAvailableTime = 0;
    std::vector<ResourceType> resourceTypes;
    ResourceTable currentResources;
    RequiredResource* FindCurrent(ResourceType type);
    engine::Event<> completedEvent;
};
