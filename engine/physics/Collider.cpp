/*
 * Connects a collider to the physics world. Setters and hierarchy or layer callbacks only queue
 * the collider there, while AttachedRigidbody and Raycast sync the world before they read from it.
 * The proxy made in the constructor holds the world's data for this collider.
 */
#include "engine/physics/Collider.h"

#include "engine/math/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

using detail::PhysicsWorld;

Collider::Collider() : proxy(std::make_unique<detail::ColliderProxy>()) { PhysicsWorld::Get().InitCollider(*this); }

// DisableBeforeDestroy makes the same call, so removal can be requested twice for one collider.
Collider::~Collider() { PhysicsWorld::Get().RemoveCollider(*this); }

void Collider::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    PhysicsWorld::Get().QueueCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    PhysicsWorld::Get().QueueCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    PhysicsWorld::Get().Sync();
    return PhysicsWorld::AttachedOf(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    detail::QueryShape shape;
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!(maxDistance >= 0) || !world.ShapeOf(*this, shape)) return false;
    const Vector3 d = ray.direction.Normalized();
    // A ray without a direction cannot hit anything. On this and the other failures, hit is left
    // as it was.
    if (d.SqrMagnitude() == 0) return false;
    detail::QueryHit h;
    // Caps an infinite distance to a finite sweep.
    const double reach = std::min(static_cast<double>(maxDistance), 1e7);
    if (!detail::Sweep(shape, {ray.origin.x, ray.origin.y, ray.origin.z}, {d.x, d.y, d.z}, reach, 0.0,
                       world.hitBackfaces, h))
        return false;
    hit.collider = Ref<Collider>(const_cast<Collider*>(this));
    hit.point = Vector3{static_cast<float>(h.point.x), static_cast<float>(h.point.y), static_cast<float>(h.point.z)};
    hit.normal = Vector3{static_cast<float>(h.normal.x), static_cast<float>(h.normal.y), static_cast<float>(h.normal.z)};
    hit.distance = static_cast<float>(h.distance);
    hit.triangleIndex = h.triangle;
    return true;
}

void Collider::GeometryChanged() {
    // Set before queueing, and only here: changes to the enabled state, trigger flag or layer do
    // not mark the shape dirty.
    proxy->shapeDirty = true;
    PhysicsWorld::Get().QueueCollider(*this);
}

void Collider::HierarchyActiveChanged() { PhysicsWorld::Get().QueueCollider(*this); }

void Collider::LayerChanged() { PhysicsWorld::Get().QueueCollider(*this); }

void Collider::DisableBeforeDestroy() { PhysicsWorld::Get().RemoveCollider(*this); }

}  // namespace engine
