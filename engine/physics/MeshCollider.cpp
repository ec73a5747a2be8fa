#include "engine/physics/MeshCollider.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> value) {
    mesh = std::move(value);
    GeometryChanged();
}

void MeshCollider::Describe(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Mesh;
    out.mesh = mesh.get();
}

}  // namespace engine

QV_TYPE_FIELDS(engine::MeshCollider)
