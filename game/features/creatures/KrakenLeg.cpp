/*
 * Runs one leg from idle through slams to being cut. StartAttack only sets the animator going; the
 * clip's events, wired in RegisterEvents, then open and close the hit volumes, trails and hittable
 * colliders and end the attack. A collider entering a hit volume passes through
 * OnHitVolumeEntered, which filters it, to Attack, which pushes and hurts the target. Damage taken
 * lowers the health, cuts the leg at zero and then tells the kraken. Initialize has to run first,
 * since it sets the owner, the health and the event wiring.
 */
#include "features/creatures/KrakenLeg.h"

#include "core/EffectManager.h"
#include "core/assets/AssetManager.h"
#include "features/creatures/CreatureServices.h"
#include "features/creatures/Kraken.h"
#include "features/creatures/KrakenData.h"
#include "features/creatures/KrakenLegUI.h"
#include "foundation/AnimHash.h"
#include "foundation/Vibration.h"
#include "world/level/Gib.h"
#include "world/level/Level.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnData.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

#include <algorithm>

// Without an owner or its data the leg counts as Neutral, and OnHitVolumeEntered then spares
// Neutral targets.
Gang KrakenLeg::Gang() const {
    const ::Kraken* owner = kraken.Get();
    return owner && owner->KrakenData() ? owner->KrakenData()->Gang() : ::Gang::Neutral;
}

void KrakenLeg::Initialize(::Kraken* owner) {
    kraken = owner;
    alive = true;
    // Set before the bar is filled, because KrakenLegUI::SetHealth clamps to HealthFull(); with
    // the initial 0 the bar would start empty.
    healthFull = healthCurrent = krakenLegData ? krakenLegData->health : 100.0f;
    if (KrakenLegUI* bar = ui.Get()) {
        bar->Initialize(this);
        bar->ToggleHealthBar(false, false, true);
        bar->SetHealth(healthFull);
    }
    if (!billboardPoint) billboardPoint = billboard;
    // Forced, because the flags already start as false: an unforced call would return early and
    // leave on whatever was authored as enabled.
    ToggleTrails(false, true);
    ToggleInteractionDetectors(false, true);
    ToggleAttackableColliders(false, true);
    if (baseCollider) baseCollider->SetEnabled(false);
    RegisterEvents();
    // Emptied first, so the list holds only the subscriptions made by the latest Initialize.
    hitListeners.clear();
    for (InteractionDetector& detector : interactionDetectors)
        if (RedirectOnTriggerEnter* redirector = detector.redirector.Get())
            hitListeners.push_back(redirector->Event().Subscribe([this](engine::Collider* other) { OnHitVolumeEntered(other); }));
}

// Binds the event names to this leg's methods. The names must match those in the animation clips
// exactly. ResetEvents comes first, so that a second Initialize starts from a clean handler.
void KrakenLeg::RegisterEvents() {
    AnimatorEventHandler* events = animatorEventHandler.Get();
    if (!events) return;
    events->ResetEvents();
    events->AddCustomEvent("TrailsEnable", [this] { ToggleTrails(true, false); });
    events->AddCustomEvent("TrailsDisable", [this] { ToggleTrails(false, false); });
    events->AddCustomEvent("InteractionsEnable", [this] { ToggleInteractionDetectors(true, false); });
    events->AddCustomEvent("InteractionsDisable", [this] { ToggleInteractionDetectors(false, false); });
    events->AddCustomEvent("AttackableEnable", [this] { ToggleAttackableColliders(true, false); });
    events->AddCustomEvent("AttackableDisable", [this] { ToggleAttackableColliders(false, false); });
    events->AddCustomEvent("ResetDetectedColliders", [this] { ResetDetectedColliders(); });
    events->AddCustomEvent("FinishAttack", [this] { FinishAttack(); });
    events->AddCustomEvent("AttackEffect", [this] { AttackEffect(); });
    events->AddCustomEvent("SlamAttack", [this] { CreatureServices::Sounds().KrakenSlamAttack(gameObject(), true); });
    events->AddCustomEvent("SwipeAttack", [this] { CreatureServices::Sounds().KrakenSlamAttack(gameObject(), false); });
}

void KrakenLeg::Activate() {
    if (activated) return;
    activated = true;
    if (baseCollider) baseCollider->SetEnabled(true);
    if (animator) animator->SetBool(AnimHash::ACTIVE, true);
    onActivate.Invoke();
}

// The attacking flag set here stays up until the clip's FinishAttack event or Cut clears it. A cut
// leg ignores the call.
void KrakenLeg::StartAttack(bool swipe) {
    if (!alive) return;
    attacking = true;
    if (animator) {
        // The type, 1 for the slam and 2 for the swipe, is set before the trigger so that the
        // animator already has it when the attack transition is taken.
        animator->SetInteger(AnimHash::ACTION_TYPE, swipe ? 2 : 1);
        animator->SetTrigger(AnimHash::ATTACK);
    }
}

void KrakenLeg::OnHitVolumeEntered(engine::Collider* collider) {
    if (!collider) return;
    // Each collider counts once per slam, whatever it turns out to be.
    if (std::any_of(detectedColliders.begin(), detectedColliders.end(), [collider](const auto& c) { return c.Get() == collider; }))
        return;
    // The list is emptied by the clip's ResetDetectedColliders event; until then a collider that
    // leaves and enters again is ignored.
    detectedColliders.emplace_back(collider);
    const AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    // Without assets the mask is 0, so nothing passes the layer test below. With them, a collider
    // on layer 3, for example, passes if bit 8 is set in the mask.
    const std::int32_t attackable = assets ? assets->Layers().attackable : 0;
    if ((attackable & (1 << collider->gameObject()->Layer())) == 0) return;
    IAttackable* target = collider->GetComponentInParent<IAttackable>(true);
    if (!target || target->Gang() == Gang()) return;
    Attack(target);
}

// Push first, then hurt. The push applies only to pawns whose data gives a multiplier above zero;
// other attackables take the damage alone.
void KrakenLeg::Attack(IAttackable* attackable) {
    if (!attackable) return;
    const KrakenLegData* data = krakenLegData.Get();
    // Stands in when no data asset is set, giving the defaults from KrakenLegData: 10 damage, 5
    // back and 1 up.
    const KrakenLegData defaults;
    if (!data) data = &defaults;
    if (Pawn* pawn = attackable->AttackablePawn()) {
        const PawnData* pawnData = pawn->GetPawnData();
        const float multiplier = pawnData ? pawnData->KnocbackMultiplier() : 0;
        if (multiplier > 0) {
            const PawnSkin* skin = pawn->Skin();
            const engine::Vector3 centre = skin ? skin->CenterPoint()->Position() : pawn->transform()->Position();
            // Points from the leg's origin to the pawn's centre, so the push leads away from the
            // leg. With 5 back, 1 up and a multiplier of 2, the force is 10 along this direction
            // plus 2 along the leg's own up axis.
            const engine::Vector3 direction = (centre - transform()->Position()).Normalized();
            const float back = data->knockbackBack.GetRandom();
            const float up = data->knockbackUp.GetRandom();
            if (PawnMovement* movement = pawn->Movement())
                movement->AddForce((direction * back + transform()->Up() * up) * multiplier);
        }
    }
    // The attacker is null: the leg is itself no Pawn, so there is none to name.
    attackable->Damage(data->damage.GetRandom(), AttackType::Kraken, nullptr);
}

void KrakenLeg::AttackEffect() {
    if (attackEffects.Enabled() && attackEffectPoint) {
        const engine::Transform* point = attackEffectPoint.Get();
        EffectManager::Spawn(attackEffects.Value(), point->Position(), point->Rotation(), transform()->Parent() != nullptr);
    }
    // Outside the test above, so the impact sounds even when no effect or effect point is set.
    CreatureServices::Sounds().GroundImpact(gameObject());
}

void KrakenLeg::Damage() {
    const ::Kraken* owner = kraken.Get();
    const ::Level* level = owner ? owner->Level() : nullptr;
    // Takes the full path, so the checks, the cut and the report to the kraken apply here too.
    // Without an owner or level the attacker is null, and the hit lands without vibration or hurt
    // sound.
    Damage(25, AttackType::None, level ? level->Player() : nullptr);
}

// Non-positive damage and hits on a cut leg are dropped. Whether the attackable colliders are on
// isn't checked here; they only decide whether the leg can be found by a collider, so a direct
// call hurts it at any time.
void KrakenLeg::Damage(float damage, AttackType, Pawn* attacker) {
    if (damage <= 0 || !alive) return;
    if (attacker && attacker->IsPlayer()) {
        Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::HeavyImpact);
        CreatureServices::Sounds().KrakenTakeDamage(gameObject());
    }
    // Keeps the health from going below zero: with 10 left, a hit of 25 takes 10 and leaves
    // exactly 0.
    damage = std::min(damage, healthCurrent);
    healthCurrent -= damage;
    if (healthCurrent <= 0) {
        // Cleared before Cut, so that damage dealt from an onCut listener is turned away instead
        // of cutting the leg twice.
        alive = false;
        Cut();
    }
    // Comes last, so the kraken finds the new health and, after a fatal hit, a leg that is no
    // longer alive.
    if (::Kraken* owner = kraken.Get()) owner->Damage();
}

void KrakenLeg::Cut() {
    if (krakenLegFull) krakenLegFull->SetActive(false);
    if (krakenLegCut) krakenLegCut->SetActive(true);
    // A leg cut in mid-slam may never reach its FinishAttack event, so the attack is ended here.
    attacking = false;
    if (Gib* tip = legTipGib.Get()) {
        const ::Kraken* owner = kraken.Get();
        // The tip leaves the leg's hierarchy before it is activated, so it no longer moves with
        // the leg.
        tip->transform()->SetParent(owner ? owner->transform()->Parent() : nullptr, true);
        tip->Activate(3, 0.5f);
    }
    ToggleTrails(false, true);
    ToggleInteractionDetectors(false, true);
    ToggleAttackableColliders(false, true);
    if (KrakenLegUI* bar = ui.Get()) bar->OnCut();
    onCut.Invoke();
}

// The base collider stays on through Cut and is switched off here.
void KrakenLeg::Death() {
    if (baseCollider) baseCollider->SetEnabled(false);
    if (animator) animator->SetTrigger(AnimHash::DEATH);
    onDeath.Invoke();
}

void KrakenLeg::OnLateUpdate(float deltaTime) {
    if (KrakenLegUI* bar = ui.Get()) bar->OnLateUpdate(deltaTime);
    if (engine::Transform* board = billboard.Get()) {
        const engine::Transform* point = billboardPoint ? billboardPoint.Get() : board;
        board->SetPosition(point->Position());
        board->SetRotation(PawnServices::I().WorldCameraRotation());
    }
}

// The three toggles share one pattern: a call that changes nothing returns early unless forced,
// and empty references are skipped while the flag still changes.
void KrakenLeg::ToggleTrails(bool enable, bool force) {
    if (enable == trailsEnabled && !force) return;
    trailsEnabled = enable;
    for (const auto& ref : trails)
        if (engine::TrailRenderer* trail = ref.Get()) trail->emitting = enable;
}

void KrakenLeg::ToggleInteractionDetectors(bool enable, bool force) {
    if (enable == interactionDetectorsEnabled && !force) return;
    interactionDetectorsEnabled = enable;
    for (const InteractionDetector& detector : interactionDetectors)
        for (const auto& ref : detector.colliders)
            if (engine::Collider* c = ref.Get()) c->SetEnabled(enable);
}

void KrakenLeg::ToggleAttackableColliders(bool enable, bool force) {
    if (enable == attackableCollidersEnabled && !force) return;
    attackableCollidersEnabled = enable;
    for (const auto& ref : attackableColliders)
        if (engine::Collider* c = ref.Get()) c->SetEnabled(enable);
}

#include "engine/assets/TypeRegistry.h"

// Only authored members are listed. Health, flags, the owner and the detected colliders are
// runtime state, set up by Initialize or during play.
constexpr auto KrakenLeg::Fields() {
    using engine::Field;
    using L = KrakenLeg;
    return engine::FieldList(
        Field("krakenLegData", &L::krakenLegData), Field("ui", &L::ui), Field("legTipGib", &L::legTipGib),
        Field("billboard", &L::billboard), Field("billboardPoint", &L::billboardPoint),
        Field("tileDetector", &L::tileDetector), Field("krakenLegFull", &L::krakenLegFull),
        Field("krakenLegCut", &L::krakenLegCut), Field("animator", &L::animator),
        Field("animatorEventHandler", &L::animatorEventHandler), Field("trails", &L::trails),
        Field("interactionDetectors", &L::interactionDetectors), Field("baseCollider", &L::baseCollider),
        Field("attackableColliders", &L::attackableColliders), Field("attackEffectPoint", &L::attackEffectPoint),
        Field("attackEffects", &L::attackEffects), Field("onActivate", &L::onActivate), Field("onCut", &L::onCut),
        Field("onDeath", &L::onDeath));
}
QV_TYPE_FIELDS(KrakenLeg)
