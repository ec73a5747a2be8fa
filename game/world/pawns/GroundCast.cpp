/*
 * Turns one downward sphere cast into a ground choice and uses it to move a rigidbody through a
 * fixed step. CastForGround comes first, and a ground hit passed to StepOverPlanet decides between
 * snapping and falling. The layer of that ground can then be mapped to a movement type and to a
 * debuff. Nothing is kept between calls: state lives in the body, the health and the caller's hit
 * buffer.
 */
#include "world/pawns/GroundCast.h"

#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "world/level/Planet.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/MovementType.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnHealth.h"

#include <limits>

using engine::Vector3;

GroundCastResult CastForGround(const engine::Transform& body, Vector3 origin, float radius, Vector3 normal, float length,
                               std::int32_t layerMask, std::span<engine::RaycastHit> buffer) {
    GroundCastResult result;
    const int count = result.count = engine::Physics::SphereCastNonAlloc(origin, radius, -normal, buffer, length, layerMask,
                                                         engine::QueryTriggerInteraction::Ignore);
    // Starting at minus infinity lets the first kept hit win even when it lies below the body's
    // origin, where its local height is negative.
    float highest = -std::numeric_limits<float>::infinity();
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        engine::RaycastHit hit = buffer[static_cast<std::size_t>(i)];
        engine::Collider* hitCollider = hit.collider.Get();
        if (!hitCollider) continue;
        if (hit.point.x == 0 && hit.point.y == 0 && hit.point.z == 0) {
            // The cast started inside this collider: find its surface sideways from the centre.
            const Vector3 s = Vector3::ProjectOnPlane(hitCollider->transform()->Position() - origin, normal);
            // The ray is as long as the offset, so it stops level with the collider's position. A
            // miss drops the hit before it is counted in kept.
            const Vector3 direction = s.Normalized();
            if (direction.SqrMagnitude() != 0) {
                engine::RaycastHit sideways;
                if (!hitCollider->Raycast(engine::Ray(origin, direction), sideways, s.Magnitude())) continue;
                hit = sideways;
            }
        }
        ++result.kept;
        const float height = body.InverseTransformPoint(hit.point).y;
        if (height > highest) {
            result.best = hit;
            highest = height;
        }
        const float distance = (hit.point - origin).SqrMagnitude();
        if (distance < nearestDistance) {
            result.nearest = hit.collider.Get();
            nearestDistance = distance;
        }
    }
    return result;
}

Vector3 StepOverPlanet(engine::Rigidbody& body, const engine::Transform& frame, const Planet& planet, const MovementData& data,
                       Vector3 normal, const engine::RaycastHit* ground, Vector3 input, bool inputAllowed,
                       float groundClippingRadius, float dt) {
    Vector3 v = frame.InverseTransformDirection(body.Velocity());
    // Damping comes before the input, so this step's input is not damped: with damping 5 and a
    // 0.02 s step, 10% of the old velocity goes first.
    v = v - v * data.Damping() * dt;
    if (inputAllowed) v = v + input * dt;
    Vector3 h{v.x, 0, v.z};
    // Only the horizontal part is capped, so a fast fall does not use up walking speed.
    if (h.Magnitude() > data.MaxVelocity()) h = h.Normalized() * data.MaxVelocity();

    const Vector3 centre = planet.transform()->Position();
    Vector3 next;
    if (ground) {
        body.SetPosition(centre + normal * planet.GetDirection(ground->point).Magnitude());
        // The vertical speed is dropped on the ground, otherwise it would build up while standing.
        next = h;
    } else {
        // Damping also acts on v.y, so without vertical input the fall levels off: Gravity() 1 and
        // damping 5 give 10 * 1 / 5 = 2.
        next = Vector3{h.x, v.y - 10 * planet.Gravity() * dt, h.z};
        if (planet.GetDirection(body.Position()).Magnitude() < groundClippingRadius)
            body.SetPosition(centre + normal * (planet.Radius() + 1));
    }
    body.SetVelocity(frame.TransformDirection(next));
    const engine::Quaternion rotation = frame.Rotation();
    // The shortest turn from the current up to the normal is applied on top of the present
    // rotation, which keeps the heading.
    const engine::Quaternion target = engine::Quaternion::FromToRotation(frame.Up(), normal) * rotation;
    body.SetRotation(engine::Quaternion::Slerp(rotation, target, data.AlignmentSpeed() * dt));
    return next;
}

std::optional<MovementType> LandMovementType(int layer, const AssetData::LayerMasks& layers) {
    // The layer is a bit index, not a mask: layer 9 tests bit 512. It must lie within 0 to 31.
    const auto in = [layer](std::int32_t mask) { return (mask & (1 << layer)) != 0; };
    if (in(layers.hill)) return MovementType::HillClimbing;
    if (in(layers.mountain)) return MovementType::MountainClimbing;
    if (in(layers.mountainTop)) return MovementType::MountainTopClimbing;
    if (in(layers.cave)) return MovementType::CaveExploring;
    if (in(layers.lava)) return MovementType::Lava;
    if (in(layers.swamp) || in(layers.poison)) return MovementType::Swamp;
    if (in(layers.dungeon)) return MovementType::Dungeon;
    if (in(layers.underwater)) return MovementType::Underwater;
    if (in(layers.vehicle)) return std::nullopt;
    return MovementType::Grounded;
}

void ApplyGroundDebuffs(PawnHealth* health, int layer, const AssetData::LayerMasks& layers) {
    if (!health) return;
    // Poison ground moves as Swamp in LandMovementType, so the debuff has to be chosen from the
    // layer, not from the movement type.
    if ((layers.lava & (1 << layer)) != 0) health->ActivateDebuff(PawnDebuffType::Fire);
    else if ((layers.poison & (1 << layer)) != 0) health->ActivateDebuff(PawnDebuffType::Poison);
}
