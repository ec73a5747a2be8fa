#include "world/pawns/GroundCast.h"

#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <limits>

using engine::Vector3;

GroundCastResult CastForGround(const engine::Transform& body, Vector3 origin, float radius, Vector3 normal, float length,
                               std::int32_t layerMask, std::span<engine::RaycastHit> buffer) {
    GroundCastResult result;
    const int count = result.count = engine::Physics::SphereCastNonAlloc(origin, radius, -normal, buffer, length, layerMask,
                                                         engine::QueryTriggerInteraction::Ignore);
    float highest = -std::numeric_limits<float>::infinity();
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        engine::RaycastHit hit = buffer[static_cast<std::size_t>(i)];
        engine::Collider* hitCollider = hit.collider.Get();
        if (!hitCollider) continue;
        if (hit.point.x == 0 && hit.point.y == 0 && hit.point.z == 0) {
            // The cast started inside this collider: find its surface sideways from the centre.
            const Vector3 s = Vector3::ProjectOnPlane(hitCollider->transform()->Position() - origin, normal);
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
