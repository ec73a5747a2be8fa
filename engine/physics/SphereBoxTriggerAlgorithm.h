#pragma once
// Internal: contacts of a sphere with a box where one of them is a trigger, from the exact closest
// point of the box to the sphere's centre. Bullet meets a sphere and a box with its general convex
// test, whose penetration solver runs every step while the sphere lies inside the box, as the
// pieces of a harvested rock do in their pile's trigger. Solid pairs keep Bullet's test, so that
// bodies push each other as they always did.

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
    // The algorithm's own order is the sphere, then the box.
    SphereBoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                              const btCollisionObjectWrapper* body1, bool isSwapped);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Whether one of the two is a trigger.
    static bool Takes(const btCollisionObjectWrapper* sphere, const btCollisionObjectWrapper* box);

    using CreateFunc = ManifoldAlgorithm::CreateFunc<SphereBoxTriggerAlgorithm>;
};

}  // namespace engine::detail
