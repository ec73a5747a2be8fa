#pragma once
// Internal: what the engine's own contact algorithms share: the contact manifold they fill, made
// for the pair unless Bullet hands one in (a compound's), and released with them; the pair's
// wrappers in the algorithm's own order; and the create function that makes the algorithm for the
// pairs it takes and Bullet's own algorithm for the others.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <new>

class btCollisionObjectWrapper;
class btPersistentManifold;

namespace engine::detail {

class ManifoldAlgorithm : public btCollisionAlgorithm {
public:
    ~ManifoldAlgorithm() override;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

    // Makes the algorithm A (constructed as A(ci, body0Wrap, body1Wrap, swapped)) for the pairs
    // that A::Takes(first, second), given in A's own order, and Bullet's own (`fallback`) for the
    // others. Registered once per order of the pair's shapes, with m_swapped set for the one whose
    // first shape is A's second.
    template <class A>
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override {
            const btCollisionObjectWrapper* first = m_swapped ? body1Wrap : body0Wrap;
            const btCollisionObjectWrapper* second = m_swapped ? body0Wrap : body1Wrap;
            if (!A::Takes(first, second)) return fallback->CreateCollisionAlgorithm(ci, body0Wrap, body1Wrap);
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(A));
            return new (mem) A(ci, body0Wrap, body1Wrap, m_swapped);
        }
    };

protected:
    // Which object the manifold made for the pair has first: the algorithm's own first shape, or
    // the pair's first object.
    enum class ManifoldOrder { Own, Pair };

    // `isSwapped`: the pair comes with the algorithm's second shape first.
    ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool isSwapped, ManifoldOrder order);

    // The pair's wrappers in the algorithm's own order.
    struct Wrappers {
        const btCollisionObjectWrapper* first;
        const btCollisionObjectWrapper* second;
    };
    Wrappers InOwnOrder(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap) const {
        return swapped ? Wrappers{body1Wrap, body0Wrap} : Wrappers{body0Wrap, body1Wrap};
    }

    btPersistentManifold* manifold = nullptr;
    bool ownManifold = false;
    bool swapped = false;
};

}  // namespace engine::detail
