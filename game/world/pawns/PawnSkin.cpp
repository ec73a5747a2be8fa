/*
 * Shows a pawn as a separate object that trails its body. Initialize binds the skin to its owner
 * and routes named animation events to the held tool, the current action and the sounds;
 * OnLateUpdate then eases it towards the body, or the mount's seat, and feeds the speed to the
 * animator. The movement part calls SetMovementType when the tuning changes, and the orientation
 * stored there shapes each later update. OnReturn undoes the binding so the skin can be set up
 * again.
 */
#include "world/pawns/PawnSkin.h"

#include "engine/assets/TypeRegistry.h"

#include "core/EffectManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "foundation/AnimHash.h"
#include "world/level/Planet.h"
#include "world/pawns/IPawnMount.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/PawnMovement.h"
#include "world/pawns/PawnParticles.h"
#include "world/pawns/PawnServices.h"

constexpr auto PawnSkin::Fields() {
    using engine::Field;
    using S = PawnSkin;
    return engine::FieldList(Field("rigidbody", &S::rigidbody), Field("collider", &S::collider),
                             Field("pawnParticles", &S::pawnParticles), Field("animator", &S::animator),
                             Field("animatorEventHandler", &S::animatorEventHandler),
                             Field("centerPoint", &S::centerPoint), Field("billboardPoint", &S::billboardPoint),
                             Field("headPoint", &S::headPoint), Field("leftHandPoint", &S::leftHandPoint),
                             Field("rightHandPoint", &S::rightHandPoint), Field("chestPoint", &S::chestPoint),
                             Field("model", &S::model));
}

namespace {

// Searches depth first, a child before its own subtree, so with duplicate names the first in that
// order wins; the root itself is not tested.
engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void PawnSkin::Awake() { ShowModel(); }

void PawnSkin::ShowModel() {
    if (!model || modelInstance) return;
    engine::GameObject* copy = engine::Instantiate(model.Get(), transform());
    if (!copy) return;
    modelInstance = copy;
    copy->SetActive(true);
    // Each set point is swapped for the node of the same name inside the copy, so whatever uses it
    // follows the visible model; a point without a match stays as it is.
    for (engine::Ref<engine::Transform>* point : {&centerPoint, &billboardPoint, &headPoint, &leftHandPoint,
                                                  &rightHandPoint, &chestPoint}) {
        if (!*point) continue;
        if (engine::Transform* node = FindBelow(copy->transform(), (*point)->gameObject()->name)) *point = node;
    }
}

PawnSkin* PawnSkin::OfTemplate(engine::GameObject* templateObject) {
    return templateObject ? templateObject->GetComponent<PawnSkin>() : nullptr;
}

void PawnSkin::Initialize(Pawn* owner, PawnSkin* skinTemplate) {
    pawn = owner;
    skinPrefab = skinTemplate;
    velocity = 0;
    planet = owner ? owner->GetPlanet() : nullptr;
    pawnMovement = owner ? owner->Movement() : nullptr;
    if (owner && owner->GetPawnData()) gameObject()->name = owner->GetPawnData()->PawnName() + "Skin";
    if (collider) defaultColliderCenter = collider->Center();
    if (owner) {
        engine::Transform* body = owner->transform();
        // The skin becomes a sibling of the body, because as its child it would be carried along
        // rigidly and the easing in OnLateUpdate would be lost.
        transform()->SetParent(body->Parent(), true);
        transform()->SetPositionAndRotation(body->Position(), body->Rotation());
    }
    RegisterEvents();
    if (pawnParticles && pawnParticles->SpawnEffects().Enabled()) {
        engine::Transform* centre = CenterPoint();
        EffectManager::Spawn(pawnParticles->SpawnEffects().Value(), centre->Position(), centre->Rotation(),
                             transform()->Parent() != nullptr);
    }
    initialized = true;
}

void PawnSkin::RegisterEvents() {
    if (!animatorEventHandler) return;
    AnimatorEventHandler& events = *animatorEventHandler;
    // Old handlers go first, so a skin set up again does not run each event twice.
    events.ResetEvents();
    // Looks the tool up when the event fires, so a swap after set-up reaches the new tool and an
    // empty hand does nothing.
    auto held = [this]() -> IPawnTool* {
        return pawn && pawn->Inventory() ? pawn->Inventory()->Tool() : nullptr;
    };
    events.AddCustomEvent("TrailsEnable", [held] {
        if (IPawnTool* tool = held()) tool->ToggleTrails(true, false);
    });
    events.AddCustomEvent("TrailsDisable", [held] {
        if (IPawnTool* tool = held()) tool->ToggleTrails(false, false);
    });
    events.AddCustomEvent("InteractionsEnable", [held] {
        if (IPawnTool* tool = held()) tool->ToggleInteractionDetectors(true, false);
    });
    events.AddCustomEvent("InteractionsDisable", [held] {
        if (IPawnTool* tool = held()) tool->ToggleInteractionDetectors(false, false);
    });
    events.AddCustomEvent("ResetDetectedColliders", [held] {
        if (IPawnTool* tool = held()) tool->ResetDetectedColliders();
    });
    events.AddCustomEvent("FinishAction", [this] {
        if (pawn && pawn->Actions()) pawn->Actions()->FinishCurrentAction();
    });
    events.AddCustomEvent("Footstep", [this] {
        IPawnSounds* sounds = PawnServices::I().sounds;
        // velocity is the one measured in OnLateUpdate; the threshold keeps step events of a
        // nearly still pawn silent.
        if (sounds && pawn && pawn->GetPawnData() && velocity > FOOTSTEP_MIN_VELOCITY)
            sounds->Footstep(pawn->GetPawnData()->SoundType(), gameObject());
    });
    events.AddCustomEvent("Swim", [this] {
        IPawnSounds* sounds = PawnServices::I().sounds;
        if (sounds && pawn && pawn->IsPlayer()) sounds->Swim(pawn->GetPawnData()->SoundType(), gameObject());
    });
    events.AddCustomEvent("BossMeleeWeaponSwing", [this] {
        if (IPawnSounds* sounds = PawnServices::I().sounds) sounds->BossSwingTool(gameObject());
    });
}

void PawnSkin::OnLateUpdate(float deltaTime) {
    if (!pawn) return;
    Pawn& owner = *pawn;
    engine::Transform* self = transform();
    const PawnMovement* movement = pawnMovement.Get();
    if (owner.Mounted() && owner.CurrentMountable() && owner.CurrentMountable()->PawnPoint()) {
        engine::Transform* seat = owner.CurrentMountable()->PawnPoint();
        const engine::Vector3 target = seat->Position() + seat->TransformVector(orientation.Offset());
        const engine::Quaternion rotation = seat->Rotation() * orientation.Rotation();
        // Mounting blends over 0.2 seconds: activated at 10.0, the time 10.05 gives 0.25, and from
        // 10.2 on the skin sits exactly on the seat.
        const float t = (engine::Time::Time() - owner.CurrentMountable()->ActivationTime()) / 0.2f;
        if (t < 1) {
            self->SetPositionAndRotation(engine::Vector3::Slerp(self->Position(), target, t),
                                         engine::Quaternion::Slerp(self->Rotation(), rotation, t));
        } else {
            self->SetPositionAndRotation(target, rotation);
        }
    } else if (movement && movement->GetMovementData()) {
        const MovementData& data = *movement->GetMovementData();
        engine::Transform* body = owner.transform();
        const engine::Vector3 target = body->Position() + body->TransformVector(orientation.Offset());
        // Applied from right to left: the skin's own rotation offset, then the heading in body
        // space, then the body's stance on the planet. LocalDirection keeps its last value without
        // input, so the skin does not swing back.
        const engine::Quaternion rotation = body->Rotation() *
                                            engine::Quaternion::LookRotation(movement->LocalDirection(), engine::Vector3::Up()) *
                                            orientation.Rotation();
        // A share of the remaining gap is closed each frame: follow speed 10 at 0.02 seconds
        // closes 0.2 of it.
        self->SetPositionAndRotation(engine::Vector3::Slerp(self->Position(), target, data.FollowSpeed() * deltaTime),
                                     engine::Quaternion::Slerp(self->Rotation(), rotation, data.TurnSpeed() * deltaTime));
    }
    if (!owner.Invisible() && movement) {
        velocity = movement->LocalVelocity().Magnitude();
        if (animator) animator->SetFloat(AnimHash::SPEED_Z, velocity);
    }
}

void PawnSkin::SetMovementType(MovementType type) {
    if (animator) animator->SetInteger(AnimHash::MOVEMENT_TYPE, static_cast<int>(type));
    const MovementData* data = pawnMovement ? pawnMovement->GetMovementData() : nullptr;
    if (!data) return;
    orientation = data->SkinOffsetOrientation();
    // Counts from the stored centre, not the current one, so repeated changes do not add up:
    // centre height 1 with offset -0.5 gives 0.5 each time.
    if (collider) collider->SetCenter(defaultColliderCenter + orientation.Offset());
    transform()->SetLocalScale(orientation.Scale());
}

void PawnSkin::OnDeath(AttackType attackType) {
    if (!pawnParticles) return;
    const auto& effects =
        attackType == AttackType::Shark ? pawnParticles->DeathSharkEffects() : pawnParticles->DeathDefaultEffects();
    if (!effects.Enabled()) return;
    engine::Transform* centre = CenterPoint();
    EffectManager::Spawn(effects.Value(), centre->Position(), centre->Rotation(), true);
}

void PawnSkin::ActivateDebuff(PawnDebuffType type) {
    if (!pawnParticles) return;
    // Types other than Fire use the poison list. DeactivateDebuff must pick in the same way, or it
    // would stop a list that was never started.
    const auto& effects = type == PawnDebuffType::Fire ? pawnParticles->FireEffects() : pawnParticles->PoisonEffects();
    if (effects.Enabled()) EffectManager::Play(effects.Value());
}

void PawnSkin::DeactivateDebuff(PawnDebuffType type) {
    if (!pawnParticles) return;
    const auto& effects = type == PawnDebuffType::Fire ? pawnParticles->FireEffects() : pawnParticles->PoisonEffects();
    if (effects.Enabled()) EffectManager::Stop(effects.Value());
}

void PawnSkin::OnReturn() {
    // The cleared flag makes a second return do nothing until Initialize runs again.
    if (!initialized) return;
    initialized = false;
    // Kept in a local because the member is cleared first, while the owner still has to drop its
    // skin and tools.
    Pawn* owner = pawn.Get();
    pawn = nullptr;
    planet = nullptr;
    pawnMovement = nullptr;
    // The handlers capture this skin, so they go before it waits for reuse and a late animation
    // event finds nothing to call.
    if (animatorEventHandler) animatorEventHandler->ResetEvents();
    if (!owner) return;
    owner->SetSkin(nullptr);
    if (PawnInventory* inventory = owner->Inventory()) inventory->ClearTools();
}

QV_TYPE_FIELDS(PawnSkin)
