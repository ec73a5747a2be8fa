#pragma once
// A triangle-mesh surface, scaled with the object. Without a mesh (or with invalid indices,
// logged) it is out of the world. Triangles collide from both sides; ray and sphere casts hit
// their front faces only unless Physics::SetQueriesHitBackfaces(true). A mesh collider never
// takes part in a rigidbody's dynamics: on a rigidbody it moves with it as a kinematic surface.

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& SharedMesh() const { return mesh; }
    // Replaces the mesh (also to apply changes made to the same mesh data).
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> value);

    // The mesh is not authored: there is no mesh asset to name yet (set it in code).
    static constexpr auto Fields() { return Collider::Fields(); }

protected:
    void Describe(detail::ShapeDesc& out) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh;
};

}  // namespace engine
