#pragma once
// A triangle-mesh surface, scaled with the object. Without a mesh (or with invalid indices,
// logged) it is out of the world. Triangles collide from both sides; ray and sphere casts hit
// their front faces only unless Physics::SetQueriesHitBackfaces(true). A mesh collider never
// takes part in a rigidbody's dynamics: on a rigidbody it moves with it as a kinematic surface.

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& SharedMesh() const { return mesh; }
    // Replaces the mesh (also to apply changes made to the same mesh data).
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> value);

    // The collision surface from a render mesh (its vertices and all its triangles, copied now);
    // null takes the collider out of the world. Documents name the mesh as a MeshFilter does
    // (a mesh of a model: {"address": "...", "node": "..."}).
    Ref<Mesh> MeshSource() const { return source; }
    void SetMeshSource(Ref<Mesh> value);

    static constexpr auto Fields();  // listed in MeshCollider.cpp
    using FieldsInSource = void;

protected:
    void Describe(detail::ShapeDesc& out) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh;
    Ref<Mesh> source;  // the render mesh the surface was made from, if any
};

}  // namespace engine
