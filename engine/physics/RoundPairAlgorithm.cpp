/*
 * Finds the contact of two capsules or spheres by treating each as a segment with a radius and
 * measuring between the segments' closest points. CreateFunc chooses this algorithm when either
 * object lacks contact response and otherwise delegates to its fallback, which must be set before
 * a solid pair arrives. On each pass processCollision reads both shapes in world space, computes
 * one contact and adds it to the manifold if it is near enough.
 */
#include "engine/physics/RoundPairAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>

namespace engine::detail {
namespace {

DVec3 D(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 Bt(DVec3 v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

// The shape's segment in the world and its radius (a sphere's segment is its centre).
struct Round {
    DVec3 from, to;
    double radius = 0;
};

// Whatever is not a capsule is cast to a sphere unchecked, so the algorithm may only be registered
// for these two shape types.
Round RoundOf(const btCollisionObjectWrapper* wrap) {
    const btTransform& pose = wrap->getWorldTransform();
    const btCollisionShape* shape = wrap->getCollisionShape();
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        btVector3 axis(0, 0, 0);
        // Bullet's half height leaves out the round caps: half height 1 with radius 0.5 gives a
        // segment of length 2 and a capsule 3 long.
        axis[capsule->getUpAxis()] = capsule->getHalfHeight();
        return {D(pose * -axis), D(pose * axis), capsule->getRadius()};
    }
    const DVec3 centre = D(pose.getOrigin());
    return {centre, centre, static_cast<const btSphereShape*>(shape)->getRadius()};
}

}  // namespace

// For example, spheres of radius 1 with A at (0, 1.5, 0) and B at the origin give the normal (0,
// 1, 0), the point (0, 1, 0) and the separation 1.5 - 1 - 1 = -0.5.
RoundContact RoundShapesContact(DVec3 a0, DVec3 a1, double ra, DVec3 b0, DVec3 b1, double rb, DVec3 fallback) {
    DVec3 onA, onB;
    ClosestSegmentSegment(a0, a1, b0, b1, onA, onB);
    const DVec3 gap = onA - onB;
    const double length = std::sqrt(Dot(gap, gap));
    DVec3 normal = fallback;
    // Below this length the gap has no dependable direction, and dividing by it could give
    // infinities or NaN.
    if (length > 1e-9) {
        normal = gap * (1 / length);
    } else {
        // Crossing segments part across both; parallel or coinciding ones along the fallback.
        const DVec3 across = Cross(a1 - a0, b1 - b0);
        const double size = std::sqrt(Dot(across, across));
        if (size > 1e-9) normal = across * (1 / size);
    }
    return {normal, onB + normal * rb, length - ra - rb};
}

RoundPairAlgorithm::RoundPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btCollisionAlgorithm(ci), manifold(ci.m_manifold) {
    // A manifold passed in through the construction info belongs to someone else; only one made
    // here is released, reported and refreshed by this object.
    if (!manifold) {
        manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold = true;
    }
}

RoundPairAlgorithm::~RoundPairAlgorithm() {
    if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
}

void RoundPairAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    if (manifold && ownManifold) manifoldArray.push_back(manifold);
}

void RoundPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                          const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                                          btManifoldResult* resultOut) {
    resultOut->setPersistentManifold(manifold);
    const Round a = RoundOf(body0Wrap), b = RoundOf(body1Wrap);
    const RoundContact contact = RoundShapesContact(a.from, a.to, a.radius, b.from, b.to, b.radius, {0, 1, 0});
    // The breaking threshold is a small positive distance, so a contact may be added while the
    // shapes are still slightly apart; a contact alone does not prove overlap.
    if (contact.separation < manifold->getContactBreakingThreshold())
        resultOut->addContactPoint(Bt(contact.normal), Bt(contact.point), static_cast<btScalar>(contact.separation));
    // Refreshing drops old points that have drifted apart as the objects moved.
    if (ownManifold) resultOut->refreshContactPoints();
}

btCollisionAlgorithm* RoundPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    const auto trigger = [](const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); };
    if (!trigger(body0Wrap) && !trigger(body1Wrap)) return fallback->CreateCollisionAlgorithm(ci, body0Wrap, body1Wrap);
    // Bullet destroys algorithms through the dispatcher and returns their memory to it, so the
    // object is built in place in dispatcher memory instead of with plain new.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundPairAlgorithm));
    return new (mem) RoundPairAlgorithm(ci, body0Wrap, body1Wrap);
}

}  // namespace engine::detail
