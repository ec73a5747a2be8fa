/*
 * Turns steering requests into motion over a planet's surface and picks the movement type from the
 * ground below. A request is queued as nextMoveVelocity, becomes moveVelocity in the late update,
 * and is used by the fixed steps until the next late update replaces it. Each fixed step takes the
 * surface normal, probes the ground, reacts to it and then moves the body. Initialize must come
 * first, since it chooses the movement data that the steering methods use without a check.
 */
#include "features/vehicles/MountableMovement.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "features/vehicles/Mountable.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableSkin.h"
#include "features/vehicles/Vehicle.h"
#include "world/level/GroundTile.h"
#include "world/level/Planet.h"
#include "world/pawns/GroundCast.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnHealth.h"

#include <string>

using engine::Quaternion;
using engine::Vector3;

namespace {

// An exact test: the slightest input still counts and is normalized to full length.
bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

void MountableMovement::Initialize(Mountable* owner) {
    MountableComponent::Initialize(owner);
    rigidbody = owner ? owner->rigidbody : nullptr;
    collider = owner ? owner->collider : nullptr;
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    layers = assets ? assets->Layers() : AssetData::LayerMasks{};
    groundLayerMask = layers.ground;
    if (const ::Planet* planet = Planet()) {
        planetRadius = planet->Radius();
        // The clipping limit lies below the surface: radius 50 with a threshold of 2 gives 48.
        groundClippingRadius = planetRadius - planet->GroundClippingThresshold();
    }
    engine::Transform* self = owner ? owner->transform() : transform();
    if (rigidbody) {
        rigidbody->SetPosition(self->Position());
        rigidbody->SetRotation(self->Rotation());
    }
    grounded = false;
    groundTile = nullptr;
    groundLayer = 0;
    moveVelocity = localVelocity = nextMoveVelocity = Vector3::Zero();
    inputDirection = localDirection = Vector3::Forward();
    movementAvailableTime = 0;
    SetSpawnPoint(self);
    // Forced, because a reused raft may already hold this type, and the collider and skin must
    // still be set for the new use.
    SetMovementType(MovementType::Grounded, true);
}

void MountableMovement::SetSpawnPoint(const engine::Transform* point) {
    if (!point) return;
    spawnPosition = point->Position();
    spawnRotaton = point->Rotation();
}

void MountableMovement::SetMovementType(MovementType type, bool force) {
    if (type == movementType && !force && movementData) return;
    movementType = type;
    const ::MountableData* data = MountableData();
    const ::MovementData* slot = data ? data->GetMovementDatas().Get(type) : nullptr;
    // A type without data of its own borrows the grounded tuning. If that is missing too, the
    // built-in default is used, so movementData is not null after this method.
    if (!slot && data) slot = data->GetMovementDatas().Get(MovementType::Grounded);
    if (!slot) {
        engine::Debug::LogError("Movement data missing for " + (data ? data->MountableName() : std::string("a raft")) +
                                " (" + std::to_string(static_cast<int>(type)) + ")");
        slot = &defaultMovementData;
    }
    movementData = slot;
    if (collider) {
        collider->SetHeight(slot->BodyColliderHeight());
        collider->SetCenter(slot->BodyColliderCenter());
    }
    if (Mountable* raft = GetMountable())
        if (MountableSkin* skin = raft->Skin()) skin->SetMovementType(type);
    // Starts a 0.2 second hold during which EvaluateGround skips its land and deck checks. Water
    // is checked before the hold and can switch the type at once.
    movementTypeChangeAvailableTime = engine::Time::Time() + 0.2f;
}

void MountableMovement::MoveInDirection(Vector3 direction, float speedMultiplier) {
    if (IsZero(direction)) return;
    inputDirection = localDirection = direction.Normalized();
    // The last request before the late update wins. Direction (0, 0, 2) with acceleration 5 and
    // multiplier 0.5 queues (0, 0, 2.5); the input's length has no effect.
    nextMoveVelocity = localDirection * movementData->Acceleration() * speedMultiplier;
}

void MountableMovement::MoveInDirectionRelativeToPoint(Vector3 direction, Vector3 point, float speedMultiplier) {
    if (IsZero(direction)) return;
    inputDirection = direction.Normalized();
    Vector3 q = transform()->InverseTransformPoint(point);
    q.y = 0;
    // Forward input leads away from the point, as suits a camera behind the raft. A point at local
    // (-4, 3, 0) is flattened to (-4, 0, 0), so forward becomes (1, 0, 0). The unturned input
    // stays in inputDirection.
    localDirection = Quaternion::LookRotation(-q, Vector3::Up()) * inputDirection;
    nextMoveVelocity = localDirection * movementData->Acceleration() * speedMultiplier;
}

void MountableMovement::MoveToPoint(Vector3 worldPoint, float speedMultiplier) {
    engine::Transform* body = GetMountable() ? GetMountable()->transform() : transform();
    Vector3 d = Vector3::ProjectOnPlane(worldPoint - body->Position(), body->Up()).Normalized();
    // A target straight above, below or at the body leaves no direction along the ground, so the
    // raft heads forward.
    if (IsZero(d)) d = body->Forward();
    MoveInDirection(body->InverseTransformDirection(d), speedMultiplier);
}

void MountableMovement::AddForce(Vector3 force) {
    if (rigidbody) rigidbody->AddForce(force, engine::ForceMode::VelocityChange);
    // The visual has its own rigidbody and gets the same velocity change, or the two would be
    // pushed apart.
    if (Mountable* raft = GetMountable())
        if (MountableSkin* skin = raft->Skin())
            if (engine::Rigidbody* body = skin->rigidbody.Get()) body->AddForce(force, engine::ForceMode::VelocityChange);
}

void MountableMovement::AddLocalForce(Vector3 localForce) {
    MountableSkin* skin = GetMountable() ? GetMountable()->Skin() : nullptr;
    engine::Transform* frame = skin && skin->centerPoint ? skin->centerPoint.Get() : transform();
    AddForce(Quaternion::LookRotation(frame->Forward(), frame->Up()) * localForce);
}

void MountableMovement::SetMovementCooldown(float cooldown) {
    if (cooldown <= 0) return;
    // A new cooldown can lengthen the wait but not shorten it: at time 10, with movement blocked
    // until 13, a cooldown of 1 leaves 13.
    movementAvailableTime = std::max(movementAvailableTime, engine::Time::Time() + cooldown);
}

// A request lasts one frame, so steering must be repeated every frame; without a new one the
// velocity drops to zero.
void MountableMovement::OnLateUpdate(float) {
    if (!IsZero(nextMoveVelocity)) {
        moveVelocity = nextMoveVelocity;
        nextMoveVelocity = Vector3::Zero();
    } else {
        moveVelocity = Vector3::Zero();
    }
}

void MountableMovement::UpdateGroundState() {
    const Mountable* raft = GetMountable();
    if (!collider || !movementData || !raft) return;
    engine::Transform* body = raft->transform();
    const Vector3 o = body->TransformPoint(collider->Center());
    const float r = collider->Radius() + movementData->GroundCheckRadius();
    // The cast starts at the collider's centre, so half the height is added to reach its base:
    // height 2 and check length 0.3 give 1.3.
    const float len = movementData->GroundCheckLength() + collider->Height() * 0.5f;
    const GroundCastResult cast = CastForGround(*body, o, r, normal, len, groundLayerMask, groundHits);
    if (cast.kept == 0 || !cast.nearest) {
        groundTile = nullptr;
        grounded = false;
        groundLayer = 0;
        return;
    }
    ::GroundTile* tile = cast.nearest->GetComponentInParent<::GroundTile>(true);
    // A tile's surface collider decides the layer if there is one, even when the cast hit another
    // collider of that tile.
    const engine::Collider* layerSource = tile && tile->SurfaceMeshCollider() ? tile->SurfaceMeshCollider() : cast.best.collider.Get();
    const int layer = layerSource ? layerSource->gameObject()->Layer() : 0;
    const ::MountableData* data = MountableData();
    // Ground the raft cannot stand on leaves the last ground state in force.
    if (!data || !InMask(layer, data->visibleLayers)) return;
    grounded = true;
    groundTile = tile;
    groundHit = cast.best;
    groundLayer = layer;
}

bool MountableMovement::EvaluateGround() {
    Mountable* raft = GetMountable();
    Pawn* rider = raft && raft->Active() ? raft->Pawn() : nullptr;
    PawnHealth* health = rider ? rider->Health() : nullptr;
    // The rider is killed while still known as the rider; killing the raft returns it to the pool.
    // False tells the caller to end the step there.
    if (InMask(groundLayer, layers.death)) {
        if (rider) rider->Kill();
        raft->Kill(true);
        return false;
    }
    ApplyGroundDebuffs(health, groundLayer, layers);
    if (InMask(groundLayer, layers.water)) {
        SetMovementType(MovementType::Swimming, false);
        if (health) health->DeactivateDebuff(PawnDebuffType::Fire);
        return true;
    }
    if (engine::Time::Time() < movementTypeChangeAvailableTime) return true;
    if (const std::optional<MovementType> type = LandMovementType(groundLayer, layers))
        SetMovementType(*type, false);
    else if (const engine::Collider* deck = groundHit.collider.Get(); deck && deck->GetComponentInParent<Vehicle>(true))
        raft->Deactivate();  // a raft that reaches a ship's deck drops its rider
    return true;
}

void MountableMovement::OnFixedUpdate(float dt) {
    const ::Planet* planet = Planet();
    Mountable* raft = GetMountable();
    if (!planet || !rigidbody || !raft || !movementData) return;
    engine::Rigidbody& body = *rigidbody;
    // Must precede the ground probe, which casts along this normal.
    normal = planet->GetNormal(body.Position());
    UpdateGroundState();
    if (grounded && !EvaluateGround()) return;

    // The movement data is read after EvaluateGround, so a new type applies in this same step. The
    // hit is passed only when grounded, because groundHit keeps its old value once ground is lost.
    // The result is what Mountable::Moving later reads.
    localVelocity = StepOverPlanet(body, *raft->transform(), *planet, *movementData, normal, grounded ? &groundHit : nullptr,
                                   moveVelocity, engine::Time::Time() >= movementAvailableTime, groundClippingRadius, dt);
}

#include "engine/assets/TypeRegistry.h"
QV_TYPE_FIELDS(MountableMovement)
