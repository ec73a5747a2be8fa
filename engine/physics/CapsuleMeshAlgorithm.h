#pragma once
// Internal: contacts between a capsule and a small mesh collider (the tile meshes of a planet).
// The capsule's segment is taken into the mesh's frame, tested against the mesh's tight bounds
// (most broadphase pairs end there) and then against each triangle's plane before the exact
// closest points. Larger meshes keep Bullet's own tree walk (with CapsuleTriangleAlgorithm per
// triangle).

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include "engine/physics/ManifoldAlgorithm.h"

namespace engine::detail {

class CapsuleMeshAlgorithm final : public ManifoldAlgorithm {
public:
    CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* capsule,
                         const btCollisionObjectWrapper* mesh, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Whether the wrapped shape is a mesh collider small enough for this algorithm.
    static bool Handles(const btCollisionObjectWrapper* mesh);

    // Creates this algorithm for small meshes and Bullet's own (`fallback`) for the others.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

private:
    bool swapped = false;  // the mesh is the first of the pair
};

}  // namespace engine::detail
