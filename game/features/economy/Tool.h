#pragma once
// The pooled model of a tool that a pawn holds. Its hits are physical: the model's trigger
// colliders (its interaction detectors) are opened and closed by the swing's animation events,
// and every collider they touch during one swing is handled once: an interactable goes to the
// holder's actions, an attackable of another gang is attacked in melee.

#include "core/IPoolable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/particles/TrailRenderer.h"
#include "features/economy/InteractionDetector.h"
#include "features/economy/ToolData.h"
#include "world/pawns/IPawnTool.h"

#include <vector>

class Tool : public engine::Behaviour, public IPoolable, public IPawnTool {
public:
    engine::Ref<::ToolData> toolData;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    std::vector<InteractionDetector> interactionDetectors;

    // Binds the freshly spawned model to its holder: hidden, at the hand point of its hand.
    void Initialize(Pawn* pawn, ::ToolData* data) override;
    ::ToolData* Data() const override { return toolData.Get(); }
    ::ToolData* ToolData() const { return toolData.Get(); }
    void Toggle(bool enable, bool animate, bool force) override;
    void ToggleTrails(bool enable, bool force) override;
    void ToggleInteractionDetectors(bool enable, bool force) override;
    void ResetDetectedColliders() override { detectedColliders.clear(); }

    void OnSpawn() override {}
    // Hidden, and the hit handlers are gone.
    void OnReturn() override;

    // One collider that entered a detector (also called by the tests).
    void OnDetectorHit(engine::Collider* collider);

    Pawn* Holder() const { return pawn.Get(); }
    bool Active() const { return active; }
    bool TrailsEnabled() const { return trailsEnabled; }
    bool InteractionDetectorsEnabled() const { return interactionDetectorsEnabled; }
    const std::vector<engine::Ref<engine::Collider>>& DetectedColliders() const { return detectedColliders; }

    static constexpr auto Fields();  // listed in Tool.cpp
    using FieldsInSource = void;

private:
    engine::Ref<Pawn> pawn;
    bool active = false;
    bool initialized = false;
    bool trailsEnabled = false;
    bool interactionDetectorsEnabled = false;
    std::vector<engine::Ref<engine::Collider>> detectedColliders;
    std::vector<engine::Subscription> hitHandlers;
};
