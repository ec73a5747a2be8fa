#pragma once
// Internal: contacts of a trigger pair of capsules and spheres (each a segment, or a point, with a
// radius) from the exact closest points of their segments. Registered with Bullet's dispatcher for
// capsule with capsule and capsule with sphere; a pair with a trigger takes it in place of Bullet's
// general convex test, whose penetration solver ran every step for each pawn's trigger capsule
// inside its own body and for the stations' trigger spheres around the pawns. Solid pairs keep
// Bullet's test, so that bodies push each other as they always did.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include "engine/physics/QueryGeometry.h"

class btPersistentManifold;

namespace engine::detail {

// The contact of round shapes A (segment a0a1, radius ra) and B (segment b0b1, radius rb): the
// normal points from B toward A, the point lies on B's surface, the separation is negative while
// they overlap. Coinciding segments part along `fallback` (a unit vector).
struct RoundContact {
    DVec3 normal, point;
    double separation;
};
RoundContact RoundShapesContact(DVec3 a0, DVec3 a1, double ra, DVec3 b0, DVec3 b1, double rb, DVec3 fallback);

class RoundPairAlgorithm final : public btCollisionAlgorithm {
public:
    RoundPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1);
    ~RoundPairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

    // Creates this algorithm for a pair with a trigger and Bullet's own (`fallback`) for the others.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

private:
    btPersistentManifold* manifold = nullptr;
    bool ownManifold = false;
};

}  // namespace engine::detail
