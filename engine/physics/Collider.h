#pragma once
// Base of the collision shapes. A collider takes part in physics while it is enabled and its
// object is active in the hierarchy; it follows its transform (position, rotation and scale).
// It belongs to the nearest rigidbody on its object or an ancestor (through inactive objects no
// rigidbody is found); without one it is static. Layers, the layer collision matrix and ignored
// pairs decide what it touches; `Physics` holds those and the queries.
//
// Solid colliders of a rigidbody are parts of that body; triggers, and mesh colliders (which
// never take part in a body's dynamics), move with their transform as kinematic surfaces.
// Two colliders of one rigidbody never touch each other.
//
// Trigger and collision callbacks: see Physics.h.

#include "engine/core/Component.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class Rigidbody;
struct Ray;
struct RaycastHit;
struct TriangleMesh;

namespace detail {
class PhysicsWorld;
struct ColliderProxy;

// The geometry a collider asks the physics world for, in its object's local space before scale.
struct ShapeDesc {
    enum class Kind { Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::Sphere;
    Vector3 center = Vector3::Zero();
    float radius = 0.5f;
    float height = 2.0f;            // capsule, end to end
    int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
    Vector3 size = Vector3::One();  // box
    const TriangleMesh* mesh = nullptr;
};
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    bool Enabled() const { return enabled; }
    // A disabled collider is out of the world: it touches nothing and no query hits it.
    void SetEnabled(bool value);

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);

    // Authored fields shared by every collider (each kind lists them before its own).
    static constexpr auto Fields() {
        return FieldList(Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger),
                         Property("enabled", &Collider::Enabled, &Collider::SetEnabled));
    }

    // The rigidbody this collider belongs to, null when it is static or out of the world.
    Rigidbody* AttachedRigidbody() const;

    // Casts the ray against this collider alone, whatever its layer or trigger flag; false when
    // the collider is disabled or inactive, or the ray starts inside it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    Collider();

    // Subclasses call this after their size, centre, direction or mesh changed.
    void GeometryChanged();
    virtual void Describe(detail::ShapeDesc& out) const = 0;

private:
    friend class detail::PhysicsWorld;

    void HierarchyActiveChanged() override;
    void LayerChanged() override;
    void DisableBeforeDestroy() override;

    std::unique_ptr<detail::ColliderProxy> proxy;  // the physics world's state for this collider
    bool enabled = true;
    bool isTrigger = false;
};

}  // namespace engine
