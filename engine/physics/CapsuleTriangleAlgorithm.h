#pragma once
// Internal: contacts between a capsule and one triangle of a mesh, from the exact closest points
// of the capsule's segment and the triangle. Registered with Bullet's dispatcher in place of its
// general convex test, which dominates the step cost of capsules walking on tile meshes.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine::detail {

class CapsuleTriangleAlgorithm final : public btCollisionAlgorithm {
public:
    explicit CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}

    // Called with the capsule first and the triangle second.
    void processCollision(const btCollisionObjectWrapper* capsuleWrap, const btCollisionObjectWrapper* triangleWrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper*,
                                                       const btCollisionObjectWrapper*) override;
    };
};

}  // namespace engine::detail
