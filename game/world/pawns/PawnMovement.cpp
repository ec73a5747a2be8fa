/*
 * Turns move requests into motion over the planet. A request fills nextMoveVelocity, OnLateUpdate
 * moves it to moveVelocity for one frame, and OnFixedUpdate finds the ground, reacts to its layer
 * and hands the velocity to StepOverPlanet. SetMovementType picks the MovementData that requests,
 * ground cast and step all read, so Initialize must run before any request. A mounted pawn passes
 * unforced requests to its mount. PlayerMovement adds a swim timer that wakes the level's shark.
 */
#include "world/pawns/PawnMovement.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "world/level/GroundTile.h"
#include "world/level/Level.h"
#include "world/level/Planet.h"
#include "world/pawns/GroundCast.h"
#include "world/pawns/IPawnMount.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnServices.h"
#include "world/pawns/PawnSkin.h"

#include <limits>

using engine::Quaternion;
using engine::Vector3;

namespace {

bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

void PawnMovement::Initialize(Pawn* owner) {
    PawnComponent::Initialize(owner);
    rigidbody = owner->GetRigidbody();
    collider = owner->GetCollider();
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    layers = assets ? assets->Layers() : AssetData::LayerMasks{};
    groundLayerMask = layers.ground | layers.mountableFloor;
    if (Planet* planet = GetPlanet()) {
        planetRadius = planet->Radius();
        groundClippingRadius = planetRadius - planet->GroundClippingThresshold();
    }
    if (rigidbody) {
        rigidbody->SetPosition(transform()->Position());
        rigidbody->SetRotation(transform()->Rotation());
    }
    moveVelocity = localVelocity = Vector3::Zero();
    nextMoveVelocity = Vector3::Zero();
    localDirection = Vector3::Forward();
    SetSpawnPoint(transform());
    // Forced, because a pawn set up again may already be Grounded with data in place, and the
    // early return would then keep the earlier tuning.
    SetMovementType(MovementType::Grounded, true);
}

void PawnMovement::SetSpawnPoint(const engine::Transform* point) {
    if (!point) return;
    spawnPosition = point->Position();
    spawnRotaton = point->Rotation();
}

// The tuning comes from the slot for the type, then the Grounded slot, then defaultMovementData,
// so movementData is not null after the first call. movementType keeps the requested type even
// when a fallback supplies the numbers.
void PawnMovement::SetMovementType(MovementType type, bool force) {
    if (type == movementType && !force && movementData) return;
    movementType = type;
    const PawnData* data = GetPawnData();
    const MovementData* slot = data ? data->MovementDatas().Get(type) : nullptr;
    if (!slot && data) slot = data->MovementDatas().Get(MovementType::Grounded);
    if (!slot) {
        engine::Debug::LogError("Movement data missing for " + (data ? data->PawnName() : std::string("a pawn")) +
                                " (" + std::to_string(static_cast<int>(type)) + ")");
        slot = &defaultMovementData;
    }
    // Set before the skin is told, since PawnSkin::SetMovementType reads its offset and scale back
    // through GetMovementData.
    movementData = slot;
    if (collider) {
        collider->SetHeight(slot->BodyColliderHeight());
        collider->SetCenter(slot->BodyColliderCenter());
    }
    if (pawn)
        if (PawnSkin* skin = pawn->Skin()) skin->SetMovementType(type);
    // Holds off land-driven changes for 0.2 seconds, so a pawn on the border of two layers does
    // not flicker between types: a change at 10.0 blocks them until 10.2.
    movementTypeChangeAvailableTime = engine::Time::Time() + 0.2f;
}

void PawnMovement::TogglePhysics(bool enable) {
    if (!rigidbody) return;
    if (enable) {
        rigidbody->SetIsKinematic(false);
        return;
    }
    rigidbody->SetIsKinematic(true);
    moveVelocity = localVelocity = Vector3::Zero();
    localDirection = Vector3::Forward();
}

// A zero direction leaves the last heading alone. Otherwise the request replaces any earlier one
// of the frame: (3, 0, 4) becomes (0.6, 0, 0.8), and acceleration 50 with multiplier 0.5 gives the
// velocity (15, 0, 20).
void PawnMovement::MoveInDirection(Vector3 direction, float speedMultiplier, bool force) {
    if (IsZero(direction)) return;
    inputDirection = localDirection = direction.Normalized();
    const bool mounted = pawn && pawn->Mounted() && pawn->CurrentMountable();
    if (!mounted || force) {
        nextMoveVelocity = localDirection * movementData->Acceleration() * speedMultiplier;
    } else {
        pawn->CurrentMountable()->MoveInDirection(direction, speedMultiplier);
    }
}

void PawnMovement::MoveInDirectionRelativeToPoint(Vector3 direction, Vector3 point, float speedMultiplier, bool force) {
    if (IsZero(direction)) return;
    inputDirection = direction.Normalized();
    // In body space with the height removed, -p is the flat heading from the point to the pawn. A
    // point at local (-10, 3, 0) gives (10, 0, 0), so a forward input (0, 0, 1) turns into (1, 0,
    // 0).
    Vector3 p = transform()->InverseTransformPoint(point);
    p.y = 0;
    localDirection = Quaternion::LookRotation(-p, Vector3::Up()) * inputDirection;
    const bool mounted = pawn && pawn->Mounted() && pawn->CurrentMountable();
    if (!mounted || force) {
        nextMoveVelocity = localDirection * movementData->Acceleration() * speedMultiplier;
    } else {
        pawn->CurrentMountable()->MoveInDirectionRelativeToPoint(direction, point, speedMultiplier);
    }
}

void PawnMovement::MoveToPoint(Vector3 worldPoint, float speedMultiplier, bool force) {
    engine::Transform* body = transform();
    Vector3 d = Vector3::ProjectOnPlane(worldPoint - body->Position(), body->Up()).Normalized();
    if (d.SqrMagnitude() == 0) d = body->Forward();
    MoveInDirection(body->InverseTransformDirection(d), speedMultiplier, force);
}

void PawnMovement::AddForce(Vector3 force) {
    if (rigidbody) rigidbody->AddForce(force, engine::ForceMode::VelocityChange);
    if (pawn)
        if (PawnSkin* skin = pawn->Skin())
            if (engine::Rigidbody* body = skin->GetRigidbody()) body->AddForce(force, engine::ForceMode::VelocityChange);
}

void PawnMovement::AddLocalForce(Vector3 localForce) {
    PawnSkin* skin = pawn ? pawn->Skin() : nullptr;
    engine::Transform* frame = skin ? skin->CenterPoint() : transform();
    AddForce(Quaternion::LookRotation(frame->Forward(), frame->Up()) * localForce);
}

void PawnMovement::SetMovementCooldown(float cooldown) {
    if (cooldown <= 0) return;
    // The later end wins, so a short cooldown cannot cut a longer one: 2 seconds set at 10 end at
    // 12, and 0.5 set at 11 leaves that in place.
    movementAvailableTime = std::max(movementAvailableTime, engine::Time::Time() + cooldown);
}

void PawnMovement::OnLateUpdate(float deltaTime) {
    (void)deltaTime;
    // A request lives for one frame. The fixed steps until the next late update all use the
    // latched value, and without a fresh request the drive drops to zero.
    if (!IsZero(nextMoveVelocity)) {
        moveVelocity = nextMoveVelocity;
        nextMoveVelocity = Vector3::Zero();
    } else {
        moveVelocity = Vector3::Zero();
    }
    if (pawn && pawn->Mounted() && pawn->CurrentMountable())
        if (engine::Transform* seat = pawn->CurrentMountable()->PawnPoint()) {
            transform()->SetPosition(seat->Position());
            transform()->SetUp(seat->Up());
        }
}

void PawnMovement::NotGrounded() {
    grounded = false;
    groundTile = nullptr;
    groundTileFound = false;
}

void PawnMovement::UpdateGroundState() {
    if (!collider || !movementData) {
        NotGrounded();
        return;
    }
    engine::Transform* body = transform();
    const Vector3 o = body->TransformPoint(collider->Center());
    const float r = collider->Radius() + movementData->GroundCheckRadius();
    // The cast starts at the capsule's centre, so half the height is added to reach the feet:
    // height 2 and check length 0.3 give 1.3.
    const float len = movementData->GroundCheckLength() + collider->Height() * 0.5f;
    const GroundCastResult cast = CastForGround(*body, o, r, normal, len, groundLayerMask, groundHits);
    if (cast.count == 0) {
        NotGrounded();
        return;
    }
    // The last hit's collider stands in when the cast counted hits but kept none, so the pawn
    // stays grounded as long as that collider exists.
    engine::Collider* best = groundHit.collider.Get();
    if (cast.kept > 0) {
        groundHit = cast.best;
        best = cast.nearest;
    }
    if (!best) {
        NotGrounded();
        return;
    }
    grounded = true;
    groundTile = best->GetComponentInParent<::GroundTile>(true);
    groundTileFound = groundTile != nullptr;
}

void PawnMovement::AttachToVehicle(IPawnVehicle* vehicle) {
    currentVehicle = vehicle;
    // The interface pointer cannot show that the ship is gone; the Ref to the same object can, and
    // CurrentVehicle tests it.
    currentVehicleLife = dynamic_cast<engine::Object*>(vehicle);
    if (!vehicle || atachedToVehicle) return;
    atachedToVehicle = true;
    engine::Transform* deck = vehicle->VehicleTransform();
    transform()->SetParent(deck, true);
    if (PawnSkin* skin = pawn->Skin()) skin->transform()->SetParent(deck, true);
}

void PawnMovement::DetachFromVehicle() {
    if (!atachedToVehicle) return;
    currentVehicle = nullptr;
    currentVehicleLife = nullptr;
    atachedToVehicle = false;
    engine::Transform* parent = pawn->InitialParent();
    transform()->SetParent(parent, true);
    if (PawnSkin* skin = pawn->Skin()) skin->transform()->SetParent(parent, true);
}

void PawnMovement::EvaluateGround() {
    engine::Collider* c = nullptr;
    if (groundTileFound && groundTile) c = groundTile->SurfaceMeshCollider();
    if (!c) c = groundHit.collider.Get();
    if (!c) return;
    const int layer = c->gameObject()->Layer();
    if (InMask(layer, layers.death)) pawn->Kill();
    PawnHealth* health = pawn->Health();
    ApplyGroundDebuffs(health, layer, layers);
    if (InMask(layer, layers.water)) {
        SetMovementType(MovementType::Swimming, false);
        if (health) health->DeactivateDebuff(PawnDebuffType::Fire);
    } else if (engine::Time::Time() >= movementTypeChangeAvailableTime) {
        const std::optional<MovementType> type = LandMovementType(layer, layers);
        // An empty result selects the Vehicle type. The ship is looked up from the collider that
        // was hit, and a floor without one leaves the pawn unattached.
        if (!type) {
            engine::Collider* deck = groundHit.collider.Get();
            IPawnVehicle* found = deck ? deck->GetComponentInParent<IPawnVehicle>(true) : nullptr;
            SetMovementType(MovementType::Vehicle, false);
            if (found)
                AttachToVehicle(found);
            else
                DetachFromVehicle();
            return;
        }
        SetMovementType(*type, false);
    }
    DetachFromVehicle();
}

void PawnMovement::OnFixedUpdate(float dt) {
    Planet* planet = GetPlanet();
    if (!planet || !rigidbody || !pawn || !movementData) return;
    engine::Rigidbody& body = *rigidbody;
    // Comes first because the ground cast uses this step's normal.
    normal = planet->GetDirection(body.Position()).Normalized();
    UpdateGroundState();
    if (body.IsKinematic()) return;
    if (grounded) EvaluateGround();
    // EvaluateGround may kill the pawn or swap its movement data, so both are tested again before
    // the step.
    if (!pawn || !movementData) return;

    localVelocity = StepOverPlanet(body, *transform(), *planet, *movementData, normal, grounded ? &groundHit : nullptr,
                                   moveVelocity, engine::Time::Time() >= movementAvailableTime, groundClippingRadius, dt);
}

void PlayerMovement::SetMovementType(MovementType type, bool force) {
    // The base's early return is repeated here, because EvaluateGround asks for Swimming on every
    // step in water and each call would otherwise restart the timer.
    if (type == movementType && !force && GetMovementData()) return;
    const Level* level = pawn ? pawn->GetLevel() : nullptr;
    // Zero means no shark is due. Entering water at 20 with a delay of 4 sets 24.
    sharkActivationTime =
        type == MovementType::Swimming ? engine::Time::Time() + (level ? level->SharkActivationDelay() : 4.0f) : 0;
    PawnMovement::SetMovementType(type, force);
}

void PlayerMovement::OnUpdate(float deltaTime) {
    (void)deltaTime;
    const Level* level = pawn ? pawn->GetLevel() : nullptr;
    const PawnServices& services = PawnServices::I();
    if (!level || !level->SharkEnabled() || services.GodMode()) return;
    // sharkActive makes each branch run once per change: leaving the water zeroes the time and
    // sends the shark off, and passing the time brings it in.
    if (sharkActive && sharkActivationTime == 0) {
        sharkActive = false;
        level->Shark()->Toggle(false, true, false);
    } else if (!sharkActive && sharkActivationTime > 0 && engine::Time::Time() > sharkActivationTime) {
        sharkActive = true;
        level->Shark()->Toggle(true, true, false);
    }
}

QV_TYPE_FIELDS(PlayerMovement)
QV_TYPE_FIELDS(NPCMovement)
