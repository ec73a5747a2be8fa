#pragma once
// Internal: turns the contacts of a physics step into trigger and collision callbacks. After each
// step it reads the touching collider pairs from Bullet's contact manifolds, compares them with
// those of the step before and calls Enter, Stay and Exit (see Physics.h for the rules).

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace engine {
class Collider;
}

namespace engine::detail {

class ContactTracker {
public:
    void Update(btDispatcher& dispatcher);
    // Drops every pair of the collider without callbacks.
    void Forget(const Collider& c);

private:
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        int a = 0, b = 0;  // instance ids, a < b
        auto operator<=>(const Key&) const = default;
    };
    // One contact point, copied out of Bullet (callbacks may change the world).
    struct PointRef {
        Key key;
        Vector3 point;
        Vector3 normalTowardA;
        float separation;
        float impulse;
    };
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        bool trigger = false;
        int firstPoint = 0, pointCount = 0;  // into `points` (this step only)
    };
    struct Pending {
        Phase phase;
        Pair pair;
    };

    void Dispatch(const Pending& e);
    void Deliver(Collider& self, Collider& other, Phase phase, bool trigger, int firstPoint, int pointCount,
                 bool selfIsA);

    std::vector<Pair> touching;  // sorted by key, as of the last step
    std::vector<PointRef> points;
    std::vector<Pair> current;
    std::vector<Pending> events;
    Collision scratch;
};

}  // namespace engine::detail
