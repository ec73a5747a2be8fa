/*
 * Produces the contact between a sphere and a box from the box point closest to the sphere's
 * centre. processCollision moves the centre into the box's frame, lets SphereInBoxContact solve
 * the axis-aligned case there, and turns the result back into world space. The pair may arrive in
 * either order, so the shapes are first sorted into sphere and box, and the result is mirrored
 * when they were swapped.
 */
#include "engine/physics/SphereBoxTriggerAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

DVec3 D(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 Bt(DVec3 v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

}  // namespace

// With half extents (1, 1, 1), radius 0.5 and centre (1.2, 0, 0), the nearest point is (1, 0, 0),
// the normal (1, 0, 0) and the separation 0.2 - 0.5 = -0.3.
SphereBoxContact SphereInBoxContact(DVec3 centre, double radius, DVec3 halfExtents) {
    DVec3 nearest;
    for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(centre[i], -halfExtents[i], halfExtents[i]);
    const DVec3 gap = centre - nearest;
    const double length = std::sqrt(Dot(gap, gap));
    // Clamping leaves a centre inside or on the box unchanged, so the gap is then exactly zero and
    // the comparison needs no tolerance.
    if (length > 0) return {gap * (1 / length), nearest, length - radius};
    // Inside: out through the nearest face (the first of equally near ones).
    int face = 0;
    // In a unit half-extent box, centre (0.2, 0.9, 0) lies 0.8, 0.1 and 1 from the faces, so y
    // wins; with radius 0.5 the separation is -0.1 - 0.5 = -0.6.
    for (int i = 1; i < 3; ++i)
        if (halfExtents[i] - std::abs(centre[i]) < halfExtents[face] - std::abs(centre[face])) face = i;
    const double side = centre[face] < 0 ? -1 : 1;
    // Only one component of the normal is assigned below, so this relies on a new DVec3 being
    // zero.
    DVec3 normal, point = centre;
    normal[face] = side;
    point[face] = side * halfExtents[face];
    return {normal, point, -(halfExtents[face] - std::abs(centre[face])) - radius};
}

SphereBoxTriggerAlgorithm::SphereBoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                     const btCollisionObjectWrapper* body0,
                                                     const btCollisionObjectWrapper* body1, bool isSwapped)
    : ManifoldAlgorithm(ci, body0, body1, isSwapped, ManifoldOrder::Pair) {}

bool SphereBoxTriggerAlgorithm::Takes(const btCollisionObjectWrapper* sphere, const btCollisionObjectWrapper* box) {
    const auto trigger = [](const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); };
    return trigger(sphere) || trigger(box);
}

void SphereBoxTriggerAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                                 const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                                                 btManifoldResult* resultOut) {
    const auto [sphereWrap, boxWrap] = InOwnOrder(body0Wrap, body1Wrap);
    resultOut->setPersistentManifold(manifold);
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const DVec3 centre = D(boxPose.invXform(sphereWrap->getWorldTransform().getOrigin()));
    const double radius = sphere->getRadius();
    // Bullet stores a box's extents reduced by its collision margin; this getter adds the margin
    // back, giving the full size.
    const SphereBoxContact k = SphereInBoxContact(centre, radius, D(box->getHalfExtentsWithMargin()));
    if (k.separation < manifold->getContactBreakingThreshold()) {
        // A direction takes only the rotation, while the points below take the whole pose.
        const btVector3 normal = boxPose.getBasis() * Bt(k.normal);  // from the box toward the sphere
        // Bullet expects the point on the second body and the normal pointing from it toward the
        // first, so a swapped pair needs both changed. Centre (1.2, 0, 0) with radius 0.5 gives
        // the point (0.7, 0, 0) in the box's frame.
        if (swapped)  // the sphere is B: its point nearest the box, the normal toward the box
            resultOut->addContactPoint(-normal, boxPose * Bt(centre - k.normal * radius), static_cast<btScalar>(k.separation));
        else
            resultOut->addContactPoint(normal, boxPose * Bt(k.point), static_cast<btScalar>(k.separation));
    }
    if (ownManifold) resultOut->refreshContactPoints();
}

}  // namespace engine::detail
