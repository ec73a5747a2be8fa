#pragma once
// Internal: the collision shape of a small triangle mesh (a planet's tile). It walks its few
// triangles directly instead of through a bounding-volume tree, so making one costs no more than
// handing Bullet the arrays; larger meshes keep Bullet's tree (btBvhTriangleMeshShape).
//
// It answers to a shape type of its own, which Bullet treats as a plain concave shape: Bullet's
// world queries take TRIANGLE_MESH_SHAPE_PROXYTYPE for a tree mesh, and the custom concave type
// for a signed-distance field.

#include <BulletCollision/CollisionShapes/btTriangleMeshShape.h>

namespace engine::detail {

class SmallMeshShape final : public btTriangleMeshShape {
public:
    static constexpr int kShapeType = FAST_CONCAVE_MESH_PROXYTYPE;

    // The mesh's bounds are taken from its premade bounds when it has them.
    explicit SmallMeshShape(btStridingMeshInterface* mesh) : btTriangleMeshShape(mesh) { m_shapeType = kShapeType; }

    const char* getName() const override { return "SMALLMESH"; }
};

}  // namespace engine::detail
