/*
 * Binds a pooled tool model to a pawn's hand and turns the contacts of its trigger colliders into
 * interactions and melee attacks. Initialize subscribes OnDetectorHit to the detectors'
 * redirectors. Toggle shows or hides the model, while trails and detectors are opened by separate
 * calls and closed when it is hidden. ResetDetectedColliders has to run between swings, or
 * colliders already hit stay ignored. OnReturn undoes the binding.
 */
#include "features/economy/Tool.h"

#include "core/assets/AssetManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/AnimHash.h"
#include "world/level/IAttackable.h"
#include "world/level/IInteractable.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnSkin.h"

#include <algorithm>

void Tool::Initialize(Pawn* holder, ::ToolData* data) {
    pawn = engine::Ref<Pawn>(holder);
    toolData = engine::Ref<::ToolData>(data);
    // Forced, because the flags may already read off while the model's trails and colliders are
    // still on.
    Toggle(false, false, true);
    const bool player = holder && holder->IsPlayer();
    // The unit scale is set before the reparenting for other holders and after it for the player,
    // so the player's tool ends with a local scale of exactly one, while the others keep whatever
    // the reparenting leaves.
    if (!player) transform()->SetLocalScale(engine::Vector3::One());
    if (PawnSkin* skin = holder ? holder->Skin() : nullptr) {
        engine::Transform* hand = data && data->Hand() == Hand::Left ? skin->LeftHandPoint() : skin->RightHandPoint();
        transform()->SetParent(hand, true);
        transform()->SetLocalPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
    }
    if (player) transform()->SetLocalScale(engine::Vector3::One());
    hitHandlers.clear();
    engine::Ref<Tool> self(this);
    for (InteractionDetector& detector : interactionDetectors)
        if (RedirectOnTriggerEnter* redirector = detector.redirector.Get())
            hitHandlers.push_back(redirector->Event().Subscribe([self](engine::Collider* collider) {
                if (Tool* tool = self.Get()) tool->OnDetectorHit(collider);
            }));
    initialized = true;
}

void Tool::OnDetectorHit(engine::Collider* collider) {
    if (!collider) return;
    for (const auto& seen : detectedColliders)
        if (seen.Get() == collider) return;
    detectedColliders.emplace_back(collider);
    Pawn* holder = pawn.Get();
    if (!holder) return;
    // An interactable must sit on the collider's own object, while an attackable may sit on a
    // parent. One collider can trigger both.
    if (auto* interactable = collider->gameObject()->GetComponent<IInteractable>())
        if (PawnActions* actions = holder->Actions()) actions->Interact(interactable);
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    const int attackableMask = assets ? assets->Layers().attackable : 0;
    // The mask holds one bit per layer: layer 3 tests 1 << 3 = 8. Without assets the mask is 0 and
    // no attack happens.
    if (attackableMask & (1 << collider->gameObject()->Layer())) {
        if (auto* attackable = collider->GetComponentInParent<IAttackable>())
            if (attackable->Gang() != holder->Gang())
                if (PawnCombat* combat = holder->Combat()) combat->Attack(attackable, AttackType::Melee);
    }
}

void Tool::Toggle(bool enable, bool animate, bool force) {
    if (enable == active && !force) return;
    active = enable;
    engine::Animator* anim = animator.Get();
    const bool shown = gameObject()->ActiveInHierarchy();
    if (enable) {
        if (shown && anim) {
            if (animate) anim->SetTrigger(AnimHash::APPEAR);
            anim->SetBool(AnimHash::VISIBLE, true);
        }
        // Showing stops here: trails and detectors stay as they are until their own toggles open
        // them.
        return;
    }
    if (shown && anim) {
        if (animate) anim->SetTrigger(AnimHash::DISAPPEAR);
        anim->SetBool(AnimHash::VISIBLE, false);
    }
    ToggleTrails(false, force);
    ToggleInteractionDetectors(false, force);
}

void Tool::ToggleTrails(bool enable, bool force) {
    if (enable == trailsEnabled && !force) return;
    trailsEnabled = enable;
    for (const auto& trail : trails)
        if (engine::TrailRenderer* renderer = trail.Get()) renderer->emitting = enable;
}

void Tool::ToggleInteractionDetectors(bool enable, bool force) {
    if (enable == interactionDetectorsEnabled && !force) return;
    interactionDetectorsEnabled = enable;
    for (const InteractionDetector& detector : interactionDetectors)
        for (const auto& collider : detector.colliders)
            if (engine::Collider* c = collider.Get()) c->SetEnabled(enable);
}

void Tool::OnReturn() {
    // Makes a second return, or one before Initialize, do nothing.
    if (!initialized) return;
    initialized = false;
    Toggle(false, false, true);
    hitHandlers.clear();
    for (InteractionDetector& detector : interactionDetectors)
        if (RedirectOnTriggerEnter* redirector = detector.redirector.Get()) redirector->Event().Clear();
    pawn = nullptr;
}

#include "engine/assets/TypeRegistry.h"

constexpr auto Tool::Fields() {
    using engine::Field;
    using T = Tool;
    return engine::FieldList(Field("toolData", &T::toolData), Field("animator", &T::animator), Field("trails", &T::trails),
                             Field("interactionDetectors", &T::interactionDetectors));
}
QV_TYPE_FIELDS(Tool)
