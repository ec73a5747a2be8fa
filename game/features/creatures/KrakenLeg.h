#pragma once
// One leg of the kraken: an attackable with its own health that slams when its kraken attacks.
// Its animation events switch its trails, its hit volumes and the colliders by which it can be
// hit, so the animations decide when the leg hurts and when it is open to damage. A leg whose
// health runs out is cut: its tip flies off as a gib.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "core/Effect.h"
#include "core/assets/AuthoredValueFields.h"
#include "foundation/AnimatorEventHandler.h"
#include "foundation/Optional.h"
#include "features/economy/InteractionDetector.h"
#include "foundation/RedirectOnTriggerEnter.h"
#include "world/level/AuthoredEvent.h"
#include "world/level/IAttackable.h"

#include <vector>

class Gib;
class Kraken;
class KrakenLegData;
class KrakenLegUI;

class KrakenLeg : public engine::Behaviour, public IAttackable {
public:
    engine::Ref<KrakenLegData> krakenLegData;
    engine::Ref<KrakenLegUI> ui;
    engine::Ref<Gib> legTipGib;
    engine::Ref<engine::Transform> billboard;
    engine::Ref<engine::Transform> billboardPoint;  // missing: the bar follows `billboard` itself
    engine::Ref<engine::Transform> tileDetector;
    engine::Ref<engine::GameObject> krakenLegFull;
    engine::Ref<engine::GameObject> krakenLegCut;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    std::vector<InteractionDetector> interactionDetectors;
    engine::Ref<engine::Collider> baseCollider;
    std::vector<engine::Ref<engine::Collider>> attackableColliders;
    engine::Ref<engine::Transform> attackEffectPoint;
    Optional<std::vector<Effect>> attackEffects;
    AuthoredEvent onActivate;
    AuthoredEvent onCut;
    AuthoredEvent onDeath;

    // IAttackable
    bool Alive() const override { return alive; }
    ::Gang Gang() const override;
    Pawn* AttackablePawn() const override { return nullptr; }
    void Damage(float damage, AttackType attackType, Pawn* attacker) override;
    // For event lists: 25 damage by the level's player.
    void Damage();

    void Initialize(::Kraken* owner);
    void Activate();
    void StartAttack(bool swipe);
    // The slam's hurt and push on one attackable.
    void Attack(IAttackable* attackable);
    void Cut();
    void Death();
    void OnLateUpdate(float deltaTime);
    void ToggleTrails(bool enable, bool force);
    void ToggleInteractionDetectors(bool enable, bool force);
    void ToggleAttackableColliders(bool enable, bool force);
    void ResetDetectedColliders() { detectedColliders.clear(); }
    void FinishAttack() { attacking = false; }
    void AttackEffect();
    // A collider entered one of the hit volumes.
    void OnHitVolumeEntered(engine::Collider* collider);

    float HealthFull() const { return healthFull; }
    float HealthCurrent() const { return healthCurrent; }
    engine::Animator* Animator() const { return animator.Get(); }
    AnimatorEventHandler* EventHandler() const { return animatorEventHandler.Get(); }
    engine::Transform* TileDetector() const { return tileDetector ? tileDetector.Get() : transform(); }
    bool Activated() const { return activated; }
    bool Attacking() const { return attacking; }
    bool TrailsEnabled() const { return trailsEnabled; }
    bool InteractionDetectorsEnabled() const { return interactionDetectorsEnabled; }
    bool AttackableCollidersEnabled() const { return attackableCollidersEnabled; }
    ::Kraken* Kraken() const { return kraken.Get(); }

    static constexpr auto Fields();  // listed in KrakenLeg.cpp
    using FieldsInSource = void;

private:
    void RegisterEvents();

    float healthFull = 0;
    float healthCurrent = 0;
    bool alive = true;
    engine::Ref<::Kraken> kraken;
    bool trailsEnabled = false;
    bool interactionDetectorsEnabled = false;
    bool attackableCollidersEnabled = false;
    std::vector<engine::Ref<engine::Collider>> detectedColliders;
    std::vector<engine::Subscription> hitListeners;
    bool activated = false;
    bool attacking = false;
};
