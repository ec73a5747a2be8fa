#include "engine/physics/ManifoldAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::detail {

ManifoldAlgorithm::ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b)
    : btCollisionAlgorithm(ci), manifold(ci.m_manifold) {
    if (!manifold) {
        manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        ownManifold = true;
    }
}

ManifoldAlgorithm::~ManifoldAlgorithm() {
    if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
}

void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    if (manifold && ownManifold) manifoldArray.push_back(manifold);
}

}  // namespace engine::detail
