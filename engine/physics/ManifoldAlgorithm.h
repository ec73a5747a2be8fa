#pragma once
// Internal: what the engine's own contact algorithms share: the contact manifold they fill, made
// for the pair unless Bullet hands one in (a compound's), and released with them.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

class btCollisionObjectWrapper;
class btPersistentManifold;

namespace engine::detail {

class ManifoldAlgorithm : public btCollisionAlgorithm {
public:
    // The manifold's first and second objects are `a` and `b`.
    ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                      const btCollisionObjectWrapper* b);
    ~ManifoldAlgorithm() override;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

protected:
    btPersistentManifold* manifold = nullptr;
    bool ownManifold = false;
};

}  // namespace engine::detail
