#pragma once
// The pooled visual of a raft: it sits beside the body (under the same parent), follows it
// smoothly with the current movement tuning, turns toward the steering direction and carries
// the rider's seat and the button's anchor.

#include "core/IPoolable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AnimatorEventHandler.h"
#include "foundation/Orientation.h"
#include "world/level/Planet.h"
#include "world/pawns/MovementType.h"

#include <vector>

class Mountable;
class MountableMovement;

class MountableSkin : public engine::Behaviour, public IPoolable {
public:
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::CapsuleCollider> collider;
    std::vector<engine::Ref<engine::Collider>> floorColliders;  // the deck; never collides with the raft itself
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    float visualVelocitySmoothing = 10;
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<engine::Transform> billboardPoint;
    engine::Ref<engine::Transform> pawnPoint;

    static MountableSkin* OfTemplate(engine::GameObject* templateObject);

    void Initialize(Mountable* owner, MountableSkin* skinTemplate);
    void OnLateUpdate(float deltaTime);
    void SetMovementType(MovementType type);
    void OnSpawn() override {}
    void OnReturn() override;

    bool Initialized() const { return initialized; }
    bool Moving() const { return moving; }
    float Velocity() const { return velocity; }
    MountableSkin* SkinPrefab() const { return skinPrefab.Get(); }

    static constexpr auto Fields();  // listed in MountableSkin.cpp
    using FieldsInSource = void;

private:
    void IgnoreFloor(bool ignore);

    engine::Ref<::Planet> planet;
    engine::Ref<Mountable> mountable;
    engine::Ref<MountableMovement> mountableMovement;
    engine::Vector3 defaultColliderCenter = engine::Vector3::Zero();
    Orientation orientation;
    float velocity = 0;
    bool moving = false;
    bool initialized = false;
    engine::Ref<MountableSkin> skinPrefab;
};
