/*
 * Finds the contacts of a capsule with a small mesh and hands them to Bullet. The capsule's
 * segment is moved into the mesh's frame, where the collider proxy keeps the bounds, vertices and
 * one plane record per triangle. Triangles pass through two loops: the first discards those out of
 * reach and settles simple face contacts, the second sends what is left to
 * CapsuleTriangleContacts. Contacts from both go through one lambda that turns them back to world
 * space.
 */
#include "engine/physics/CapsuleMeshAlgorithm.h"

#include "engine/physics/CapsuleTriangleAlgorithm.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SmallMeshShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine::detail {
namespace {

DVec3 D(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
DVec3 D(const float* v) { return {v[0], v[1], v[2]}; }
btVector3 Bt(DVec3 v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

// Whether segment p0p1 passes farther than `reach` from the bounding sphere (centre, radius) at f.
bool PassesBy(const float* f, DVec3 p0, DVec3 p1, double reach) {
    const DVec3 c{f[0], f[1], f[2]};
    const DVec3 seg = p1 - p0;
    const double len2 = Dot(seg, seg);
    // The nearest point of the segment to the centre, as a fraction of its length. A capsule with
    // no straight part has length 0, and then p0 stands for the whole segment.
    const double t = len2 > 0 ? std::clamp(Dot(c - p0, seg) / len2, 0.0, 1.0) : 0.0;
    const DVec3 gap = p0 + seg * t - c;
    const double limit = f[3] + reach;
    // Both sides are squared to spare a square root for each triangle.
    return Dot(gap, gap) > limit * limit;
}

// Gives the proxy of a mesh collider, or null when the shape is of another type, has no collider
// attached or has no planes. The shape type is checked first because the user pointer is cast to a
// Collider without any check of its own.
const ColliderProxy* MeshProxy(const btCollisionObjectWrapper* mesh) {
    const btCollisionShape* shape = mesh->getCollisionShape();
    if (shape->getShapeType() != SmallMeshShape::kShapeType) return nullptr;
    const auto* collider = static_cast<const Collider*>(shape->getUserPointer());
    if (!collider) return nullptr;
    const ColliderProxy& p = PhysicsWorld::ProxyOf(*collider);
    return p.meshPlanes.empty() ? nullptr : &p;
}

}  // namespace

// Only the mesh decides. processCollision looks up the proxy again and clears the manifold if it
// is no longer there.
bool CapsuleMeshAlgorithm::Takes(const btCollisionObjectWrapper*, const btCollisionObjectWrapper* mesh) {
    return MeshProxy(mesh) != nullptr;
}

CapsuleMeshAlgorithm::CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           bool isSwapped)
    : ManifoldAlgorithm(ci, body0, body1, isSwapped, ManifoldOrder::Own) {}

void CapsuleMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                            const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                                            btManifoldResult* resultOut) {
    const auto [capsuleWrap, meshWrap] = InOwnOrder(body0Wrap, body1Wrap);
    resultOut->setPersistentManifold(manifold);
    const ColliderProxy* mesh = MeshProxy(meshWrap);
    if (!mesh) {
        manifold->clearManifold();
        return;
    }
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const double r = capsule->getRadius();
    // Contacts are wanted slightly before touching, up to the distance at which the manifold would
    // drop them. With a radius of 0.5 and a threshold of 0.02, the segment reaches 0.52.
    const double reach = r + manifold->getContactBreakingThreshold();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btTransform& meshPose = meshWrap->getWorldTransform();
    // Moving two segment ends into the mesh's frame spares moving each triangle into the world.
    const btTransform toMesh = meshPose.inverse() * capsuleWrap->getWorldTransform();
    const DVec3 p0 = D(toMesh * -axis), p1 = D(toMesh * axis);

    // Most pairs of the broadphase end here: the capsule is not near the mesh at all.
    for (int i = 0; i < 3; ++i) {
        if (std::min(p0[i], p1[i]) - reach > mesh->localMax[i] || std::max(p0[i], p1[i]) + reach < mesh->localMin[i]) {
            // Contacts from an earlier step must go too, or the pair would still hold them while
            // apart.
            manifold->clearManifold();
            return;
        }
    }
    const btMatrix3x3& basis = meshPose.getBasis();
    auto emit = [&](const CapsuleContact& k) {  // the capsule is A: normals from the mesh toward it
        resultOut->addContactPoint(basis * Bt(k.normal), meshPose * Bt(k.point), static_cast<btScalar>(k.separation));
    };
    auto corner = [&](std::size_t i, int k) {
        return D(&mesh->meshVertices[static_cast<std::size_t>(mesh->meshIndices[3 * i + static_cast<std::size_t>(k)]) * 3]);
    };
    // First the triangles the capsule stands on with one end over their face (the common case,
    // cheap); then the others, except those in the plane of such a face, whose closest points
    // can only be farther along the same plane.
    const std::size_t triangles = mesh->meshIndices.size() / 3;
    // Bounds the flags kept on the stack. Triangles past this number skip the first loop and are
    // handled by the second alone.
    constexpr std::size_t kMaxTriangles = 64;
    bool settled[kMaxTriangles] = {};
    const float* facePlanes[8];
    int faces = 0;
    for (std::size_t i = 0; i < triangles && i < kMaxTriangles; ++i) {
        // Eight floats per triangle: the normal, the plane's offset along it, then the centre and
        // radius of a bounding sphere.
        const float* plane = &mesh->meshPlanes[8 * i];
        const DVec3 n = D(plane);
        const double d0 = Dot(p0, n) - plane[3], d1 = Dot(p1, n) - plane[3];
        // Both ends beyond reach on the same side put the whole segment out of reach. A zero
        // normal marks a triangle without a usable plane.
        if ((d0 > reach && d1 > reach) || (d0 < -reach && d1 < -reach) || Dot(n, n) == 0 ||
            PassesBy(plane + 4, p0, p1, reach)) {
            settled[i] = true;  // out of reach
            continue;
        }
        // Here the nearest end alone may not describe the contact: a crossing segment can meet the
        // triangle between its ends, and a lying one can touch at both. The second loop takes
        // these.
        if ((d0 > 0) != (d1 > 0) || (std::abs(d0) <= reach && std::abs(d1) <= reach)) continue;  // crossing or lying
        const bool first = std::abs(d0) <= std::abs(d1);
        const double dn = first ? d0 : d1;
        // With both ends on one side, no part of the segment is nearer the plane than this end, so
        // its projection is the closest point if it falls inside the triangle.
        const DVec3 foot = (first ? p0 : p1) - n * dn;
        if (!InsideTriangle(foot, corner(i, 0), corner(i, 1), corner(i, 2), n)) continue;
        // The normal is flipped when the capsule is behind the face. With a radius of 0.5 and dn
        // of -0.48, the contact has normal -n and separation -0.02.
        emit({dn >= 0 ? n : -n, foot, std::abs(dn) - r});
        settled[i] = true;
        // When the list is full, further faces still give contacts; their neighbours just get the
        // full test.
        if (faces < 8) facePlanes[faces++] = plane;
    }
    for (std::size_t i = 0; i < triangles; ++i) {
        if (i < kMaxTriangles && settled[i]) continue;
        const float* plane = &mesh->meshPlanes[8 * i];
        const DVec3 n = D(plane);
        const double d0 = Dot(p0, n) - plane[3], d1 = Dot(p1, n) - plane[3];
        if ((d0 > reach && d1 > reach) || (d0 < -reach && d1 < -reach) || Dot(n, n) == 0) continue;
        bool sameAsFace = false;
        for (int f = 0; f < faces && !sameAsFace; ++f) {
            const float* q = facePlanes[f];
            // Same plane means nearly equal normals and offsets. A triangle facing the other way
            // does not match.
            sameAsFace = plane[0] * q[0] + plane[1] * q[1] + plane[2] * q[2] > 0.99999f && std::abs(plane[3] - q[3]) < 1e-4f;
        }
        // A segment that crosses the plane is still tested, since it may pass through this
        // triangle rather than the settled one.
        if (sameAsFace && (d0 > 0) == (d1 > 0)) continue;
        CapsuleContact contacts[3];
        const int count = CapsuleTriangleContacts(p0, p1, r, corner(i, 0), corner(i, 1), corner(i, 2), n, reach, contacts);
        for (int k = 0; k < count; ++k) emit(contacts[k]);
    }
    // Updates the points kept from earlier steps to the current poses and drops those that have
    // moved too far apart.
    resultOut->refreshContactPoints();
}

}  // namespace engine::detail
