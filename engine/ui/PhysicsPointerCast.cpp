/*
 * Installs a cast that runs Physics::Raycast and translates its hit into the raycaster's own type,
 * so that the raycaster needs no physics header.
 */
#include "engine/ui/PhysicsPointerCast.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/PhysicsRaycaster.h"

namespace engine {

void InstallPhysicsPointerCast() {
    PhysicsRaycaster::SetCastFunction([](const Ray& ray, float maxDistance, int layerMask, PhysicsRaycastHit& hit) {
        RaycastHit physicsHit;
        if (!Physics::Raycast(ray.origin, ray.direction, physicsHit, maxDistance, layerMask)) return false;
        Collider* collider = physicsHit.collider.Get();
        // A hit whose collider is gone counts as a miss, having no object to report.
        if (!collider) return false;
        hit = PhysicsRaycastHit{Ref<GameObject>(collider->gameObject()), physicsHit.distance, physicsHit.point};
        return true;
    });
}

}  // namespace engine
