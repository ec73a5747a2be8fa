#pragma once
// What is seen of a pawn: a pooled, animated character model that lives beside the body (under the
// same parent), follows it along the planet's curve every late step, faces its heading, sits on a
// raft's seat while the pawn rides, drives the animator's speed and movement-type parameters,
// carries the tool and armor points, plays the pawn's effects and turns the clips' animation
// events into tool, action and sound calls.

#include "core/IPoolable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AnimatorEventHandler.h"
#include "foundation/Orientation.h"
#include "world/pawns/AttackType.h"
#include "world/pawns/MovementType.h"
#include "world/pawns/PawnDebuffType.h"

class Pawn;
class Planet;
class PawnMovement;
class PawnParticles;

class PawnSkin : public engine::Behaviour, public IPoolable {
public:
    static constexpr float FOOTSTEP_MIN_VELOCITY = 0.08f;

    // Authored.
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::CapsuleCollider> collider;
    engine::Ref<PawnParticles> pawnParticles;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<engine::Transform> billboardPoint;
    engine::Ref<engine::Transform> headPoint;
    engine::Ref<engine::Transform> leftHandPoint;
    engine::Ref<engine::Transform> rightHandPoint;
    engine::Ref<engine::Transform> chestPoint;
    // The character model shown (a model's template): copied under the skin when it wakes; its
    // clips are what the animator plays, and its nodes named as the points above replace them, so
    // that tools and effects follow the animated hands and body.
    engine::Ref<engine::GameObject> model;

    // The skin component of a template object (null for none).
    static PawnSkin* OfTemplate(engine::GameObject* templateObject);

    void Initialize(Pawn* owner, PawnSkin* skinTemplate);
    void OnLateUpdate(float deltaTime);
    void SetMovementType(MovementType type);
    void OnDeath(AttackType attackType);
    void ActivateDebuff(PawnDebuffType type);
    void DeactivateDebuff(PawnDebuffType type);

    void OnSpawn() override {}
    void OnReturn() override;

    engine::Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    engine::CapsuleCollider* GetCollider() const { return collider.Get(); }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    AnimatorEventHandler* GetAnimatorEventHandler() const { return animatorEventHandler.Get(); }
    engine::Transform* CenterPoint() const { return centerPoint ? centerPoint.Get() : transform(); }
    engine::Transform* BillboardPoint() const { return billboardPoint ? billboardPoint.Get() : transform(); }
    engine::Transform* HeadPoint() const { return headPoint ? headPoint.Get() : transform(); }
    engine::Transform* LeftHandPoint() const { return leftHandPoint ? leftHandPoint.Get() : transform(); }
    engine::Transform* RightHandPoint() const { return rightHandPoint ? rightHandPoint.Get() : transform(); }
    engine::Transform* ChestPoint() const { return chestPoint ? chestPoint.Get() : transform(); }
    bool Initialized() const { return initialized; }
    PawnSkin* SkinPrefab() const { return skinPrefab.Get(); }
    Pawn* Owner() const { return pawn.Get(); }
    float Velocity() const { return velocity; }
    // The copy of the model under this skin (null without a model).
    engine::GameObject* ModelInstance() const { return modelInstance.Get(); }

    static constexpr auto Fields();  // listed in PawnSkin.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    void RegisterEvents();
    void ShowModel();

    engine::Ref<Pawn> pawn;
    engine::Ref<::Planet> planet;
    engine::Ref<PawnMovement> pawnMovement;
    Orientation orientation;
    engine::Vector3 defaultColliderCenter = engine::Vector3::Zero();
    float velocity = 0;
    bool initialized = false;
    engine::Ref<PawnSkin> skinPrefab;
    engine::Ref<engine::GameObject> modelInstance;
};
