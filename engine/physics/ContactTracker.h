#pragma once
// Internal: turns the contacts of a physics step into trigger and collision callbacks. After each
// step it reads the touching collider pairs from Bullet's contact manifolds, compares them with
// those of the step before and calls Enter, Stay and Exit (see Physics.h for the rules).

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class btDispatcher;

namespace engine {
class Behaviour;
class Collider;
class GameObject;
}

namespace engine::detail {

class ContactTracker {
public:
    void Update(btDispatcher& dispatcher);
    // Drops every pair of the collider without callbacks.
    void Forget(const Collider& c);
    // Calls f(Collider& other) for each collider touching `c` since the last step.
    template <class F>
    void ForEachPartner(const Collider& c, F&& f) const {
        for (const Pair& p : touching) {
            if (p.a == &c && p.b) f(*p.b.Get());
            else if (p.b == &c && p.a) f(*p.a.Get());
        }
    }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        InstanceId a = 0, b = 0;  // a < b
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

    // The behaviours of an object, kept between steps while its component list is unchanged
    // (same count, same last component: components are only ever appended or removed).
    struct Receivers {
        Ref<GameObject> owner;
        int count = -1;
        InstanceId lastId = 0;
        std::vector<Ref<Behaviour>> behaviours;
    };
    const std::vector<Ref<Behaviour>>& ReceiversOf(GameObject* go);

    void Dispatch(const Pending& e);
    void Deliver(Collider& self, Collider& other, Phase phase, bool trigger, int firstPoint, int pointCount,
                 bool selfIsA);

    std::vector<Pair> touching;  // sorted by key, as of the last step
    std::vector<PointRef> points;
    std::vector<Pair> current;
    std::vector<Pending> events;
    Collision scratch;
    std::unordered_map<const GameObject*, Receivers> receivers;
};

}  // namespace engine::detail
