#pragma once
// Moves a pawn's body over the planet with the physics engine. Callers make a move request for
// the current frame; the late step latches it, and every fixed step integrates the body's own
// velocity: damping, the latched request, a speed limit, a snap to the ground when grounded or
// the planet's gravity when not, and a turn that keeps the body upright. The ground under the
// pawn is found by a sphere cast; its collision layer selects the movement type and tuning,
// raises fire and poison, kills on death ground and carries the pawn on a ship's deck.
// The part sits on the body object: its transform is the body's.

#include "core/assets/AssetData.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/MovementType.h"
#include "world/pawns/PawnComponent.h"

#include <array>

class GroundTile;
class IPawnVehicle;

class PawnMovement : public PawnComponent {
public:
    void Initialize(Pawn* owner) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;

    virtual void TogglePhysics(bool enable);
    virtual void SetMovementType(MovementType type, bool force);
    virtual void MoveInDirection(engine::Vector3 localDirection, float speedMultiplier, bool force);
    // The input read relative to the heading from `point` (the camera) to the pawn.
    virtual void MoveInDirectionRelativeToPoint(engine::Vector3 localDirection, engine::Vector3 point,
                                                float speedMultiplier, bool force);
    virtual void MoveToPoint(engine::Vector3 worldPoint, float speedMultiplier, bool force);
    // An instant velocity change of the body and the skin (knockback).
    void AddForce(engine::Vector3 force);
    void AddLocalForce(engine::Vector3 localForce);
    void SetMovementCooldown(float cooldown);
    void SetSpawnPoint(const engine::Transform* point);

    MovementType GetMovementType() const { return movementType; }
    bool Grounded() const { return grounded; }
    engine::Vector3 Normal() const { return normal; }
    engine::Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    ::GroundTile* GetGroundTile() const { return groundTile.Get(); }
    bool GroundTileFound() const { return groundTileFound; }
    engine::Vector3 SpawnPosition() const { return spawnPosition; }
    engine::Quaternion SpawnRotaton() const { return spawnRotaton; }
    const MovementData* GetMovementData() const { return movementData; }
    engine::Vector3 MoveVelocity() const { return moveVelocity; }
    engine::Vector3 LocalVelocity() const { return localVelocity; }
    engine::Vector3 InputDirection() const { return inputDirection; }
    engine::Vector3 LocalDirection() const { return localDirection; }
    bool AttachedToVehicle() const { return atachedToVehicle; }
    // The ship whose deck carries the pawn; none when there is none or it is gone.
    IPawnVehicle* CurrentVehicle() const { return currentVehicleLife ? currentVehicle : nullptr; }
    const engine::RaycastHit& GroundHit() const { return groundHit; }

protected:
    MovementType movementType = MovementType::Grounded;

private:
    void UpdateGroundState();
    void EvaluateGround();
    void AttachToVehicle(IPawnVehicle* vehicle);
    void DetachFromVehicle();
    void NotGrounded();
    bool InMask(int layer, std::int32_t mask) const { return (mask & (1 << layer)) != 0; }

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
    std::int32_t groundLayerMask = 0;
    AssetData::LayerMasks layers;
    engine::RaycastHit groundHit;
    std::array<engine::RaycastHit, 3> groundHits{};
    bool atachedToVehicle = false;
    IPawnVehicle* currentVehicle = nullptr;
    engine::Ref<engine::Object> currentVehicleLife;
    engine::Vector3 spawnPosition = engine::Vector3::Zero();
    engine::Quaternion spawnRotaton = engine::Quaternion::Identity();
    const MovementData* movementData = nullptr;
    bool groundTileFound = false;
    engine::Vector3 moveVelocity = engine::Vector3::Zero();
    engine::Vector3 localVelocity = engine::Vector3::Zero();
    engine::Vector3 inputDirection = engine::Vector3::Zero();
    engine::Vector3 localDirection = engine::Vector3::Forward();
    MovementData defaultMovementData;  // in force when the record lacks the slot (logged)
};

// The player's movement: starts the shark's timer when the player swims.
class PlayerMovement : public PawnMovement {
public:
    void OnUpdate(float deltaTime) override;
    void SetMovementType(MovementType type, bool force) override;

    bool SharkActive() const { return sharkActive; }
    float SharkActivationTime() const { return sharkActivationTime; }

private:
    bool sharkActive = false;
    float sharkActivationTime = 0;
};

class NPCMovement : public PawnMovement {};
