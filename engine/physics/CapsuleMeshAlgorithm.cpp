#include "engine/physics/CapsuleMeshAlgorithm.h"

#include "engine/physics/CapsuleTriangleAlgorithm.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::detail {
namespace {

DVec3 D(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
DVec3 D(const float* v) { return {v[0], v[1], v[2]}; }
btVector3 Bt(DVec3 v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

const ColliderProxy* MeshProxy(const btCollisionObjectWrapper* mesh) {
    const btCollisionShape* shape = mesh->getCollisionShape();
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    const auto* collider = static_cast<const Collider*>(shape->getUserPointer());
    if (!collider) return nullptr;
    const ColliderProxy& p = PhysicsWorld::ProxyOf(*collider);
    return p.meshPlanes.empty() ? nullptr : &p;
}

}  // namespace

bool CapsuleMeshAlgorithm::Handles(const btCollisionObjectWrapper* mesh) { return MeshProxy(mesh) != nullptr; }

CapsuleMeshAlgorithm::CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* capsule,
                                           const btCollisionObjectWrapper* mesh, bool isSwapped)
    : btCollisionAlgorithm(ci), manifold(ci.m_manifold), swapped(isSwapped) {
    if (!manifold) {
        manifold = m_dispatcher->getNewManifold(capsule->getCollisionObject(), mesh->getCollisionObject());
        ownManifold = true;
    }
}

CapsuleMeshAlgorithm::~CapsuleMeshAlgorithm() {
    if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
}

void CapsuleMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    if (manifold && ownManifold) manifoldArray.push_back(manifold);
}

void CapsuleMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                            const btCollisionObjectWrapper* body1Wrap, const btDispatcherInfo&,
                                            btManifoldResult* resultOut) {
    const btCollisionObjectWrapper* capsuleWrap = swapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* meshWrap = swapped ? body0Wrap : body1Wrap;
    resultOut->setPersistentManifold(manifold);
    const ColliderProxy* mesh = MeshProxy(meshWrap);
    if (!mesh) {
        manifold->clearManifold();
        return;
    }
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const double r = capsule->getRadius();
    const double reach = r + manifold->getContactBreakingThreshold();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btTransform& meshPose = meshWrap->getWorldTransform();
    const btTransform toMesh = meshPose.inverse() * capsuleWrap->getWorldTransform();
    const DVec3 p0 = D(toMesh * -axis), p1 = D(toMesh * axis);

    // Most pairs of the broadphase end here: the capsule is not near the mesh at all.
    for (int i = 0; i < 3; ++i) {
        if (std::min(p0[i], p1[i]) - reach > mesh->localMax[i] || std::max(p0[i], p1[i]) + reach < mesh->localMin[i]) {
            manifold->clearManifold();
            return;
        }
    }
    const btMatrix3x3& basis = meshPose.getBasis();
    const std::size_t triangles = mesh->meshIndices.size() / 3;
    for (std::size_t i = 0; i < triangles; ++i) {
        const float* plane = &mesh->meshPlanes[8 * i];
        const DVec3 n = D(plane);
        const double d0 = Dot(p0, n) - plane[3], d1 = Dot(p1, n) - plane[3];
        if ((d0 > reach && d1 > reach) || (d0 < -reach && d1 < -reach) || Dot(n, n) == 0) continue;
        const int* t = &mesh->meshIndices[3 * i];
        const DVec3 a = D(&mesh->meshVertices[static_cast<std::size_t>(t[0]) * 3]);
        const DVec3 b = D(&mesh->meshVertices[static_cast<std::size_t>(t[1]) * 3]);
        const DVec3 c = D(&mesh->meshVertices[static_cast<std::size_t>(t[2]) * 3]);
        CapsuleContact contacts[3];
        const int count = CapsuleTriangleContacts(p0, p1, r, a, b, c, n, reach, contacts);
        for (int k = 0; k < count; ++k)  // the capsule is A: normals from the mesh toward it
            resultOut->addContactPoint(basis * Bt(contacts[k].normal), meshPose * Bt(contacts[k].point),
                                       static_cast<btScalar>(contacts[k].separation));
    }
    resultOut->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    const btCollisionObjectWrapper* mesh = m_swapped ? body0Wrap : body1Wrap;
    const btCollisionObjectWrapper* capsule = m_swapped ? body1Wrap : body0Wrap;
    if (!Handles(mesh)) return fallback->CreateCollisionAlgorithm(ci, body0Wrap, body1Wrap);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleMeshAlgorithm));
    return new (mem) CapsuleMeshAlgorithm(ci, capsule, mesh, m_swapped);
}

}  // namespace engine::detail
