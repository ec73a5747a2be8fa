/*
 * Computes up to three contacts between a capsule and a triangle. CapsuleTriangleContacts picks
 * one closest pair of points between segment and triangle, then adds the segment's ends where they
 * are also within reach. It works in whatever frame its arguments share. The Bullet algorithm
 * below calls it in world space, after building the triangle's unit normal and taking the reach
 * from the manifold's breaking threshold.
 */
#include "engine/physics/CapsuleTriangleAlgorithm.h"

#include "engine/physics/QueryGeometry.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

DVec3 D(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 Bt(DVec3 v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}
double Len2(DVec3 v) { return Dot(v, v); }

}  // namespace

// Checks that p is on the inner side of each edge. The normal must match the winding a, b, c; with
// the opposite normal, inner points would fail. Its length does not matter, as only signs are
// used.
bool InsideTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c, DVec3 n) {
    return Dot(Cross(b - a, p - a), n) >= 0 && Dot(Cross(c - b, p - b), n) >= 0 && Dot(Cross(a - c, p - c), n) >= 0;
}

int CapsuleTriangleContacts(DVec3 p0, DVec3 p1, double r, DVec3 a, DVec3 b, DVec3 c, DVec3 n, double reach,
                            CapsuleContact out[3]) {
    // Closest points of the segment and the triangle.
    DVec3 onSegment, onTriangle;
    // A negative value means that no pair has been found yet, since squared distances cannot be
    // negative.
    double best = -1;
    auto consider = [&](DVec3 s, DVec3 t) {
        const double d2 = Len2(s - t);
        if (best < 0 || d2 < best) {
            best = d2;
            onSegment = s;
            onTriangle = t;
        }
    };
    const double d0 = Dot(p0 - a, n), d1 = Dot(p1 - a, n);
    bool crosses = false;
    if ((d0 <= 0 && d1 >= 0) || (d0 >= 0 && d1 <= 0)) {
        // Equal distances at this place mean both are 0: the segment lies in the plane, has no
        // single crossing point and would divide by zero.
        if (d0 != d1) {
            // The distances give the crossing as a fraction of the segment: with d0 = 3 and d1 =
            // -1 it is 3 / 4 of the way from p0 to p1.
            const DVec3 x = p0 + (p1 - p0) * (d0 / (d0 - d1));
            if (InsideTriangle(x, a, b, c, n)) {
                consider(x, x);
                crosses = true;
            }
        }
    }
    if (!crosses) {
        if (std::min(std::abs(d0), std::abs(d1)) > reach) return 0;  // out of reach of the plane
        // The end nearer the plane is the closest point when it lies over the triangle.
        const bool first = std::abs(d0) <= std::abs(d1);
        const DVec3 end = first ? p0 : p1;
        const DVec3 below = end - n * (first ? d0 : d1);
        if (InsideTriangle(below, a, b, c, n)) consider(end, below);
    }
    if (!crosses && best < 0) {
        // A segment that does not pass through the triangle is closest to it at one of its own
        // ends or along an edge, so two end tests and three edge tests cover it.
        consider(p0, ClosestOnTriangle(p0, a, b, c));
        consider(p1, ClosestOnTriangle(p1, a, b, c));
        const DVec3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
        for (const auto& e : edges) {
            DVec3 s, t;
            ClosestSegmentSegment(p0, p1, e[0], e[1], s, t);
            consider(s, t);
        }
    }
    const double dist = std::sqrt(best);
    if (dist > reach) return 0;

    const DVec3 centre = (p0 + p1) * 0.5;
    int count = 0;
    auto add = [&](DVec3 s, DVec3 t, double d) {
        CapsuleContact& k = out[count++];
        // The direction between the points needs a distance to divide by. When the segment touches
        // or pierces the triangle there is none, so the face normal is used, turned to the side
        // where the capsule's middle lies.
        if (d > 1e-9) k.normal = (s - t) * (1.0 / d);
        else k.normal = Dot(centre - a, n) >= 0 ? n : -n;
        k.point = t;
        // Distances are measured from the segment, so the radius comes off here. A piercing
        // segment has distance 0 and a separation of -r.
        k.separation = d - r;
    };
    add(onSegment, onTriangle, crosses ? 0.0 : dist);
    // A capsule lying along the triangle touches it at both ends.
    for (DVec3 end : {p0, p1}) {
        // Skips an end that is already the first contact, within about a thousandth of the radius.
        // Without this the same point would be reported twice.
        if (Len2(end - onSegment) < 1e-6 * r * r + 1e-12) continue;
        // The distance to the plane is never more than that to the triangle, so this cheap test
        // can rule the end out early.
        if (std::abs(Dot(end - a, n)) > reach) continue;
        const DVec3 q = ClosestOnTriangle(end, a, b, c);
        const double de = std::sqrt(Len2(end - q));
        // An end on the triangle itself gives no direction for a normal and is left out. One
        // closest pair plus two ends keeps the count within the array of three.
        if (de <= reach && de > 1e-9) add(end, q, de);
    }
    return count;
}

void CapsuleTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* capsuleWrap,
                                                const btCollisionObjectWrapper* triangleWrap,
                                                const btDispatcherInfo&, btManifoldResult* resultOut) {
    // The reach below depends on the manifold's threshold, so nothing can be computed without one.
    if (!resultOut->getPersistentManifold()) return;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* triangle = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
    const btTransform& ct = capsuleWrap->getWorldTransform();
    const btTransform& tt = triangleWrap->getWorldTransform();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    // The vertices and the capsule's ends are both taken to world space, so the contacts need no
    // further transform.
    const DVec3 a = D(tt * triangle->m_vertices1[0]);
    const DVec3 b = D(tt * triangle->m_vertices1[1]);
    const DVec3 c = D(tt * triangle->m_vertices1[2]);
    DVec3 n = Cross(b - a, c - a);
    const double nl = std::sqrt(Len2(n));
    // A triangle with no area has no normal to scale. Written as a negation, the test also turns
    // away NaN.
    if (!(nl > 1e-18)) return;
    const double r = capsule->getRadius();
    CapsuleContact contacts[3];
    const int count = CapsuleTriangleContacts(D(ct * -axis), D(ct * axis), r, a, b, c, n * (1.0 / nl),
                                              r + resultOut->getPersistentManifold()->getContactBreakingThreshold(),
                                              contacts);
    // The capsule (A) against the triangle (B): the normal points from the triangle to the capsule.
    for (int i = 0; i < count; ++i)
        resultOut->addContactPoint(Bt(contacts[i].normal), Bt(contacts[i].point),
                                   static_cast<btScalar>(contacts[i].separation));
}

btCollisionAlgorithm* CapsuleTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper*, const btCollisionObjectWrapper*) {
    // Bullet hands an algorithm's memory back to the dispatcher after calling its destructor, so
    // the object is built in the dispatcher's memory and not with plain new.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
    return new (mem) CapsuleTriangleAlgorithm(ci);
}

}  // namespace engine::detail
