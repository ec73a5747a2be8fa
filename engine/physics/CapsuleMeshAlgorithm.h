#pragma once
// Internal: contacts between a capsule and a small mesh collider (the tile meshes of a planet).
// The capsule's segment is taken into the mesh's frame, tested against the mesh's tight bounds
// (most broadphase pairs end there) and then against each triangle's plane before the exact
// closest points. Larger meshes keep Bullet's own tree walk (with CapsuleTriangleAlgorithm per
// triangle).

#include "engine/physics/ManifoldAlgorithm.h"

namespace engine::detail {

class CapsuleMeshAlgorithm final : public ManifoldAlgorithm {
public:
    // The algorithm's own order is the capsule, then the mesh.
    CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1, bool isSwapped);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Whether the mesh is a mesh collider small enough for this algorithm.
    static bool Takes(const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* mesh);

    using CreateFunc = ManifoldAlgorithm::CreateFunc<CapsuleMeshAlgorithm>;
};

}  // namespace engine::detail
