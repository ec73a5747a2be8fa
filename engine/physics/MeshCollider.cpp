/*
 * Both setters end in SetSharedMesh, which stores the triangles and tells the physics world; a
 * render mesh is first copied into a new TriangleMesh.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/assets/TypeRegistry.h"

constexpr auto engine::MeshCollider::Fields() {
    return std::tuple_cat(Collider::Fields(),
                          FieldList(Property("sharedMesh", &MeshCollider::MeshSource, &MeshCollider::SetMeshSource)));
}

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> value) {
    mesh = std::move(value);
    // Triangles set directly have no render mesh behind them.
    source = nullptr;
    GeometryChanged();
}

void MeshCollider::SetMeshSource(Ref<Mesh> ref) {
    Mesh* value = ref.Get();
    if (!value) {
        SetSharedMesh(nullptr);
        return;
    }
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->vertices = value->Vertices();
    triangles->triangles = value->Triangles();
    SetSharedMesh(std::move(triangles));
    // Must follow SetSharedMesh, which clears `source`.
    source = std::move(ref);
}

void MeshCollider::Describe(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Mesh;
    out.mesh = mesh.get();
}

}  // namespace engine

QV_TYPE_FIELDS(engine::MeshCollider)
