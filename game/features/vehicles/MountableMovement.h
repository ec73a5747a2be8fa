#pragma once
// The physics controller of a raft: every fixed step it finds the ground under the raft, picks
// the movement type from the ground's layer (with debuffs for the rider on lava and poison,
// death on a death layer and a drop of the rider on a ship's deck), damps the velocity, adds the
// rider's input, caps the speed, sticks the raft to the ground or lets it fall, and keeps its up
// along the planet's normal. The rider's movement forwards its input here while mounted.

#include "core/assets/AssetData.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "features/vehicles/MountableComponent.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/MovementType.h"

#include <array>
#include <cstdint>

class GroundTile;

class MountableMovement : public MountableComponent {
public:
    void Initialize(Mountable* owner) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;

    virtual void SetMovementType(MovementType type, bool force);
    virtual void MoveInDirection(engine::Vector3 localDirection, float speedMultiplier);
    // The input read relative to the heading from `point` (the camera) to the raft.
    virtual void MoveInDirectionRelativeToPoint(engine::Vector3 localDirection, engine::Vector3 point, float speedMultiplier);
    virtual void MoveToPoint(engine::Vector3 worldPoint, float speedMultiplier);
    void SetSpawnPoint(const engine::Transform* point);
    void AddForce(engine::Vector3 force);
    void AddLocalForce(engine::Vector3 localForce);
    void SetMovementCooldown(float cooldown);

    MovementType GetMovementType() const { return movementType; }
    bool Grounded() const { return grounded; }
    engine::Vector3 Normal() const { return normal; }
    engine::Rigidbody* Rigidbody() const { return rigidbody.Get(); }
    ::GroundTile* GroundTile() const { return groundTile.Get(); }
    int GroundLayer() const { return groundLayer; }
    engine::Vector3 SpawnPosition() const { return spawnPosition; }
    engine::Quaternion SpawnRotaton() const { return spawnRotaton; }
    const ::MovementData* MovementData() const { return movementData; }
    engine::Vector3 MoveVelocity() const { return moveVelocity; }
    engine::Vector3 LocalVelocity() const { return localVelocity; }
    engine::Vector3 InputDirection() const { return inputDirection; }
    engine::Vector3 LocalDirection() const { return localDirection; }

private:
    void UpdateGroundState();
    // The layer decisions of a grounded step; false when the raft died and the step ends.
    bool EvaluateGround();
    bool InMask(int layer, std::int32_t mask) const { return (mask & (1 << layer)) != 0; }

    MovementType movementType = MovementType::Grounded;
    engine::Ref<::GroundTile> groundTile;
    bool grounded = false;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::CapsuleCollider> collider;
    float planetRadius = 0;
    float groundClippingRadius = 0;
    float movementAvailableTime = 0;
    float movementTypeChangeAvailableTime = 0;
    engine::Vector3 normal = engine::Vector3::Up();
    engine::Vector3 nextMoveVelocity = engine::Vector3::Zero();
    int groundLayer = 0;
    std::int32_t groundLayerMask = 0;
    AssetData::LayerMasks layers;
    engine::RaycastHit groundHit;
    std::array<engine::RaycastHit, 5> groundHits{};
    engine::Vector3 spawnPosition = engine::Vector3::Zero();
    engine::Quaternion spawnRotaton = engine::Quaternion::Identity();
    const ::MovementData* movementData = nullptr;
    engine::Vector3 moveVelocity = engine::Vector3::Zero();
    engine::Vector3 localVelocity = engine::Vector3::Zero();
    engine::Vector3 inputDirection = engine::Vector3::Forward();
    engine::Vector3 localDirection = engine::Vector3::Forward();
    ::MovementData defaultMovementData;  // in force when the raft's record lacks the slot
};
