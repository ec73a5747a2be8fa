#pragma once
// Internal: contacts of a sphere with a box where one of them is a trigger, from the exact closest
// point of the box to the sphere's centre. Bullet meets a sphere and a box with its general convex
// test, whose penetration solver runs every step while the sphere lies inside the box, as the
// pieces of a harvested rock do in their pile's trigger. Solid pairs keep Bullet's test, so that
// bodies push each other as they always did.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include "engine/physics/ManifoldAlgorithm.h"
#include "engine/physics/QueryGeometry.h"

namespace engine::detail {

// The contact of a sphere (centre and radius in the box's frame) with a box of those half extents
// about its origin: the normal points from the box toward the sphere, the point lies on the box's
// surface, the separation is negative while they overlap. A centre inside leaves by the nearest face.
struct SphereBoxContact {
    DVec3 normal, point;
    double separation;
};
SphereBoxContact SphereInBoxContact(DVec3 centre, double radius, DVec3 halfExtents);

class SphereBoxTriggerAlgorithm final : public ManifoldAlgorithm {
public:
    SphereBoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                              const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Creates this algorithm for a pair with a trigger and Bullet's own (`fallback`) for the others.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override;
    };

private:
    bool swapped = false;  // the box is the first of the pair
};

}  // namespace engine::detail
