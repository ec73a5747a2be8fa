/*
 * Bullet's contact manifolds are flattened into points and collider pairs, both sorted by a key of
 * the two instance ids, then merged with the pairs of the step before to yield events. Gathering
 * ends before the first callback runs, because a callback may change the world. Events go out in
 * key order, first to the side with the lower id and then to the other, and both colliders are
 * checked again before each side is served.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine::detail {
namespace {

Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// In the world and not switched off meanwhile (a callback may disable a collider or deactivate
// its object; the world catches up later).
bool InWorld(const Collider& c) {
    return PhysicsWorld::ProxyOf(c).inWorld && c.Enabled() && !c.IsDestroyed() && c.gameObject()->ActiveInHierarchy();
}

// A collider without a rigidbody counts as standing still.
Vector3 VelocityBeforeStep(const Collider& c) {
    const Rigidbody* rb = PhysicsWorld::AttachedOf(c);
    return rb ? PhysicsWorld::PreStepVelocity(*rb) : Vector3::Zero();
}

}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // The cache is keyed by address and has no removal of its own, so it is emptied when it grows
    // large; entries are rebuilt on demand.
    if (receivers.size() > 8192) receivers.clear();  // entries of objects long gone
    points.clear();
    current.clear();
    events.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = PhysicsWorld::ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(m->getBody1(), pt.m_index1);
            // Pairs that the layer and ignore rules exclude are dropped here too, so they count as
            // not touching and get an Exit if they touched before.
            if (!c0 || !c1 || c0 == c1 || !world.CollidersInteract(c0, c1)) continue;
            // Bullet may list the two bodies in either order. Making the lower id A gives a pair
            // the same key in every step, which the comparison below depends on. With ids 7 (c0)
            // and 3 (c1), swap is true, the key is {3, 7} and A is c1.
            const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            const Vector3 normalOnB = FromBt(pt.m_normalWorldOnB);  // points from body1 toward body0
            PointRef r;
            r.key = swap ? Key{c1->GetInstanceID(), c0->GetInstanceID()} : Key{c0->GetInstanceID(), c1->GetInstanceID()};
            // The midpoint between the two surfaces, so both sides get the same point.
            r.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points toward body0. It is flipped when body0 became B, so that it
            // points toward A in either case.
            r.normalTowardA = swap ? -normalOnB : normalOnB;
            r.separation = pt.getDistance();
            r.impulse = pt.getAppliedImpulse();
            points.push_back(r);
            // This skips only repeats in a row. A pair whose points are spread over several
            // manifolds can still be added twice, and the `unique` below removes those.
            if (current.empty() || current.back().key != r.key) {
                // Pairs are gathered first; the points are sorted with them below.
                Pair p;
                p.key = r.key;
                p.a = swap ? c1 : c0;
                p.b = swap ? c0 : c1;
                current.push_back(std::move(p));
            }
        }
    }
    // The sort brings all points of a pair together, so a pair can refer to them by a first index
    // and a count.
    std::stable_sort(points.begin(), points.end(), [](const PointRef& x, const PointRef& y) { return x.key < y.key; });
    std::stable_sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  current.end());
    std::size_t next = 0;
    // One pass suffices, since points and pairs have the same order. With point keys {1,2}, {1,2},
    // {3,4}, the first pair gets firstPoint 0 and pointCount 2, the second 2 and 1.
    for (Pair& p : current) {
        while (next < points.size() && points[next].key < p.key) ++next;
        p.firstPoint = static_cast<int>(next);
        while (next < points.size() && points[next].key == p.key) ++next;
        p.pointCount = static_cast<int>(next) - p.firstPoint;
        // One trigger is enough to make it a trigger pair. The flag is stored with the pair, so an
        // Exit uses the kind recorded while the two still touched.
        p.trigger = PhysicsWorld::ProxyOf(*p.a.Get()).placedTrigger || PhysicsWorld::ProxyOf(*p.b.Get()).placedTrigger;
    }

    // Compare with the pairs of the step before (both sorted by key).
    std::size_t i = 0, j = 0;
    // Merges the two sorted lists by always taking the smaller key. With {1,2}, {3,4} before and
    // {3,4}, {5,6} now, the events are Exit {1,2}, Stay {3,4} and Enter {5,6}.
    while (i < current.size() || j < touching.size()) {
        if (j == touching.size() || (i < current.size() && current[i].key < touching[j].key)) {
            events.push_back({Phase::Enter, current[i++]});
        } else if (i == current.size() || touching[j].key < current[i].key) {
            // This pair comes from the earlier step, so its point range no longer fits `points`;
            // Deliver doesn't read the range for an Exit.
            events.push_back({Phase::Exit, touching[j++]});
        } else {
            events.push_back({Phase::Stay, current[i++]});
            ++j;
        }
    }
    // Stored before any callback runs, so that callbacks see this step's pairs and a Forget made
    // from one acts on the list the next step compares with. The queued events hold their own
    // copies.
    touching = current;

    for (const Pending& e : events) Dispatch(e);
}

const std::vector<Ref<Behaviour>>& ContactTracker::ReceiversOf(GameObject* go) {
    Receivers& r = receivers[go];
    const int count = go->ComponentCount();
    const InstanceId lastId = count > 0 ? go->GetComponentAtIndex(count - 1)->GetInstanceID() : 0;
    // The list is rebuilt when any of the three differs. A fresh entry has count -1, so the first
    // call fills it even for an object without components.
    if (r.owner != go || r.count != count || r.lastId != lastId) {
        r.owner = Ref<GameObject>(go);
        r.count = count;
        r.lastId = lastId;
        r.behaviours.clear();
        for (int i = 0; i < count; ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->GetComponentAtIndex(i))) r.behaviours.emplace_back(b);
    }
    return r.behaviours;
}

// No Exit follows for a dropped pair, and if it touches again in the next step it is reported as
// Enter.
void ContactTracker::Forget(const Collider& c) {
    std::erase_if(touching, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void ContactTracker::Dispatch(const Pending& e) {
    Collider* a = e.pair.a.Get();
    Collider* b = e.pair.b.Get();
    if (!a || !b || !InWorld(*a) || !InWorld(*b)) return;
    Deliver(*a, *b, e.phase, e.pair.trigger, e.pair.firstPoint, e.pair.pointCount, true);
    // The callbacks of the first side may have destroyed or disabled either collider, in which
    // case the second side hears nothing.
    if (!e.pair.a || !e.pair.b || !InWorld(*a) || !InWorld(*b)) return;
    Deliver(*b, *a, e.phase, e.pair.trigger, e.pair.firstPoint, e.pair.pointCount, false);
}

void ContactTracker::Deliver(Collider& self, Collider& other, Phase phase, bool trigger, int firstPoint,
                             int pointCount, bool selfIsA) {
    Ref<Collider> selfRef(&self), otherRef(&other);
    GameObject* own = self.gameObject();
    const Rigidbody* rb = PhysicsWorld::AttachedOf(self);
    // Null when the body sits on the collider's own object, so that its behaviours are not called
    // twice.
    GameObject* bodyObject = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;

    if (!trigger) {
        scratch.collider = &other;
        // If this collider falls at (0,-5,0) onto a static one, the result is (0,5,0).
        scratch.relativeVelocity = VelocityBeforeStep(other) - VelocityBeforeStep(self);
        scratch.impulse = Vector3::Zero();
        scratch.contacts.clear();
        if (phase != Phase::Exit) {
            for (int k = firstPoint; k < firstPoint + pointCount; ++k) {
                const PointRef& r = points[static_cast<std::size_t>(k)];
                ContactPoint cp;
                cp.point = r.point;
                cp.normal = selfIsA ? r.normalTowardA : -r.normalTowardA;
                cp.separation = r.separation;
                cp.thisCollider = &self;
                cp.otherCollider = &other;
                scratch.contacts.push_back(cp);
                // The normal is already turned toward this side, so the two sides get opposite
                // sums: an impulse of 3 along (0,1,0) gives A (0,3,0) and B (0,-3,0).
                scratch.impulse = scratch.impulse + cp.normal * r.impulse;
            }
        }
    }

    for (GameObject* target : {own, bodyObject}) {
        if (!target) continue;
        for (const Ref<Behaviour>& ref : ReceiversOf(target)) {
            // Checked before each call, because the previous behaviour may have destroyed a
            // collider that the arguments point to.
            if (!selfRef || !otherRef) return;
            Behaviour* behaviour = ref.Get();
            if (!behaviour || behaviour->IsDestroyed()) continue;
            // An exception is logged against its behaviour and the loop goes on, so one failing
            // callback doesn't keep the others from theirs.
            try {
                if (trigger) {
                    if (phase == Phase::Enter) behaviour->OnTriggerEnter(&other);
                    else if (phase == Phase::Stay) behaviour->OnTriggerStay(&other);
                    else behaviour->OnTriggerExit(&other);
                } else {
                    if (phase == Phase::Enter) behaviour->OnCollisionEnter(scratch);
                    else if (phase == Phase::Stay) behaviour->OnCollisionStay(scratch);
                    else behaviour->OnCollisionExit(scratch);
                }
            } catch (const std::exception& ex) {
                Debug::LogError(ex.what(), behaviour);
            } catch (...) {
                Debug::LogError("unknown exception in a physics callback", behaviour);
            }
        }
    }
}

}  // namespace engine::detail
