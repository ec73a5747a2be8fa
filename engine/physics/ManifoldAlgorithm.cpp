/*
 * A manifold handed in by Bullet is only borrowed, while one made here is released and reported
 * here; `ownManifold` keeps the two cases apart.
 */
#include "engine/physics/ManifoldAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::detail {

ManifoldAlgorithm::ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1, bool isSwapped, ManifoldOrder order)
    : btCollisionAlgorithm(ci), manifold(ci.m_manifold), swapped(isSwapped) {
    if (!manifold) {
        // InOwnOrder reads `swapped`, which the initializer list has already set.
        const Wrappers pair = order == ManifoldOrder::Own ? InOwnOrder(body0, body1) : Wrappers{body0, body1};
        manifold = m_dispatcher->getNewManifold(pair.first->getCollisionObject(), pair.second->getCollisionObject());
        ownManifold = true;
    }
}

ManifoldAlgorithm::~ManifoldAlgorithm() {
    if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
}

void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    // A borrowed manifold is left out, since whoever owns it reports it.
    if (manifold && ownManifold) manifoldArray.push_back(manifold);
}

}  // namespace engine::detail
