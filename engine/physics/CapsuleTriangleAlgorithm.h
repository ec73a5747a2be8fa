#pragma once
// Internal: contacts between a capsule and one triangle of a mesh, from the exact closest points
// of the capsule's segment and the triangle. Registered with Bullet's dispatcher in place of its
// general convex test, which dominates the step cost of capsules walking on tile meshes.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include "engine/physics/QueryGeometry.h"

namespace engine::detail {

// One contact of a capsule with a triangle: the normal points from the triangle toward the
// capsule, the point lies on the triangle, the separation is negative while they penetrate.
struct CapsuleContact {
    DVec3 normal, point;
    double separation;
};

// Contacts (at most three) of the capsule with segment p0p1 and radius r with triangle abc of unit
// normal n, when within `reach` of its segment.
int CapsuleTriangleContacts(DVec3 p0, DVec3 p1, double r, DVec3 a, DVec3 b, DVec3 c, DVec3 n, double reach,
                            CapsuleContact out[3]);
// Whether p, on the plane of triangle abc with normal n, lies inside it (edges included).
bool InsideTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c, DVec3 n);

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
