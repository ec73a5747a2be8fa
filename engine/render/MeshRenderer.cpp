/*
 * Takes the renderer's local box from the mesh of the MeshFilter beside it, looked up at each
 * call, and defines the field list of MeshFilter.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/render/MeshFilter.h"

constexpr auto engine::MeshFilter::Fields() { return FieldList(Field("mesh", &MeshFilter::shared)); }

namespace engine {

Bounds MeshRenderer::LocalBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    // A missing filter and a freed mesh both end in the default box.
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    return mesh ? mesh->bounds() : Bounds();
}

}  // namespace engine

QV_TYPE_FIELDS(engine::MeshRenderer)

QV_TYPE_FIELDS(engine::MeshFilter)  // has no source file of its own
