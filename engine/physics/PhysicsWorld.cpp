/*
 * Mirrors colliders and rigidbodies into a Bullet world, steps it and copies the results back to
 * the transforms. Outside changes mostly just queue a collider, body or node; Sync then drains the
 * queues in the order bodies, colliders, compound rebuilds, moved nodes, and a step or pose read
 * calls it first. Solid non-mesh colliders under a body become parts of its compound shape, the
 * others get a collision object of their own. One set of layer and pair rules serves both the
 * broad phase and the children of compounds. Placed colliders also go into a grid, with their
 * shapes in world space.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleMeshAlgorithm.h"
#include "engine/physics/CapsuleTriangleAlgorithm.h"
#include "engine/physics/SmallMeshShape.h"
#include "engine/physics/SphereBoxTriggerAlgorithm.h"
#include "engine/physics/TriangleMesh.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

constexpr float kMinShapeSize = 1e-4f;        // smallest dimension handed to Bullet
constexpr float kSleepLinear = 0.1f;          // m/s under which a body may fall asleep
constexpr float kSleepAngular = 0.1f;         // rad/s
// Serves as a distance between origins and as a difference between matrix rows or quaternion
// components; anything up to it counts as no change.
constexpr float kPoseTolerance = 1e-5f;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr float kShortCast = 8.0f;            // casts up to this long gather candidates by box

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A sphere cannot be stretched, so its scale acts through the largest axis: (1, -3, 2) gives 3.
float MaxAbs(Vector3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Scales read from rotated matrices carry rounding noise; only a real change rebuilds a shape.
bool SameScale(Vector3 a, Vector3 b) {
    // The tolerance is absolute for scales up to 1 and relative above: at 100 a difference of
    // about 0.001 still passes.
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::abs(b[i]))) return false;
    return true;
}

// q and -q are the same rotation, so a is compared with both b and -b and the closer one decides.
bool SameRotation(Quaternion a, Quaternion b) {
    const float same = std::max(std::abs(a.x - b.x), std::max(std::abs(a.y - b.y), std::max(std::abs(a.z - b.z), std::abs(a.w - b.w))));
    const float opposite = std::max(std::abs(a.x + b.x), std::max(std::abs(a.y + b.y), std::max(std::abs(a.z + b.z), std::abs(a.w + b.w))));
    return std::min(same, opposite) <= kPoseTolerance;
}

// Compares squared lengths with the squared tolerance, which needs no square roots; the basis is
// checked row by row.
bool SameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    const btMatrix3x3& ma = a.getBasis();
    const btMatrix3x3& mb = b.getBasis();
    for (int i = 0; i < 3; ++i)
        if ((ma[i] - mb[i]).length2() > kPoseTolerance * kPoseTolerance) return false;
    return true;
}

// Removes every occurrence and keeps the order of the rest; a value that is not in the vector
// changes nothing.
template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// The smaller id comes first, so (7, 3) and (3, 7) give the same key.
std::pair<InstanceId, InstanceId> PairKey(InstanceId a, InstanceId b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

// Bullet asks this before a pair enters its pair cache. A pair already accepted stays there when
// the rules change later, so such a change must take the objects out and add them again.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.ObjectsInteract(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    PhysicsWorld& world;
};

// Bullet's broad phase keeps two trees: one of objects that moved lately and one of objects at
// rest. A new object goes into the first, and objects that stay still are moved over a step
// later, so a planet of thousands of static tiles made at once cost the next step the moving of
// every one. Static objects go straight into the tree of objects at rest here, with the bounds
// the world gives them (widened by the contact threshold, as every refresh does), and meet what
// already overlaps them at once, as any new object does.
class RestingFirstBroadphase final : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override {
        const auto* object = static_cast<const btCollisionObject*>(userPtr);
        // Moving objects, and calls made while deferred collision is on, keep Bullet's own path,
        // because the code below looks for pairs at once.
        if (!object || !object->isStaticObject() || m_deferedcollide)
            return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                 collisionFilterMask, dispatcher);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        const btVector3 low = aabbMin - threshold, high = aabbMax + threshold;
        // Allocated the way Bullet allocates its own proxies, since the base class frees it with
        // the matching function.
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
            btDbvtProxy(low, high, userPtr, collisionFilterGroup, collisionFilterMask);
        const btDbvtVolume volume = btDbvtVolume::FromMM(low, high);
        // STAGECOUNT marks a proxy of the resting set. Stage, tree (m_sets[1]) and list must
        // agree, because the base class picks the tree and the list by the stage when it moves or
        // removes a proxy.
        proxy->stage = STAGECOUNT;
        proxy->m_uniqueId = ++m_gid;
        proxy->leaf = m_sets[1].insert(volume, proxy);
        // Goes in at the front of a doubly linked list: links[0] is the previous proxy, links[1]
        // the next.
        proxy->links[0] = nullptr;
        proxy->links[1] = m_stageRoots[STAGECOUNT];
        if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
        m_stageRoots[STAGECOUNT] = proxy;
        NewPairs pairs(*this, proxy);
        // Both trees are searched, since a static object can overlap moving objects and resting
        // ones. The second already holds the new proxy itself, which Process skips.
        m_sets[0].collideTV(m_sets[0].m_root, volume, pairs);
        m_sets[1].collideTV(m_sets[1].m_root, volume, pairs);
        return proxy;
    }

private:
    // Records the pairs of a new proxy with the leaves whose bounds it overlaps.
    struct NewPairs final : btDbvt::ICollide {
        NewPairs(btDbvtBroadphase& b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other == proxy) return;
            btDbvtProxy* a = proxy;
            btDbvtProxy* b = other;
            // The order within a pair depends on the addresses and not on which proxy is the new
            // one.
            if (a > b) std::swap(a, b);
            broadphase.m_paircache->addOverlappingPair(a, b);
            // Bullet sizes its gradual check for stale pairs by this count, so pairs added here
            // must be counted too.
            ++broadphase.m_newpairs;
        }
        btDbvtBroadphase& broadphase;
        btDbvtProxy* proxy;
    };
};

// Pairs of shapes inside compound bodies: the same rules per collider.
bool ChildShapesInteract(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    // A shape with no collider behind it cannot be judged by the rules and is let through.
    if (!c0 || !c1) return true;
    return PhysicsWorld::Get().CollidersInteract(c0, c1);
}

// The ray callback is also a box callback, so one class serves rayTest and aabbTest. What it
// collects are candidates by bounds, in no useful order.
class ProxyCollector final : public btBroadphaseRayCallback {
public:
    explicit ProxyCollector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& out;
};

}  // namespace

// Only queues the node; Bullet hears of the move at the next Sync.
void PhysicsNode::WorldChanged(Transform&) { PhysicsWorld::Get().NodeChanged(*this); }

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* instance = new PhysicsWorld();  // outlives every static object
    return *instance;
}

// The order matters: the world keeps raw pointers to the parts made before it, and the filter must
// be in place before the first object enters, or pairs would form unfiltered.
PhysicsWorld::PhysicsWorld() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    // Static because the dispatcher keeps only the addresses of the create functions.
    static CapsuleTriangleAlgorithm::CreateFunc capsuleTriangle;
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, &capsuleTriangle);
    static CapsuleMeshAlgorithm::CreateFunc capsuleMesh, meshCapsule;
    // The fallback is Bullet's own algorithm for the same pair of types. It is read from the
    // configuration, which registrations in the dispatcher do not change.
    capsuleMesh.fallback = config->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SmallMeshShape::kShapeType);
    meshCapsule.fallback = config->getCollisionAlgorithmCreateFunc(SmallMeshShape::kShapeType, CAPSULE_SHAPE_PROXYTYPE);
    // Bullet looks algorithms up by the ordered pair of types, so each order needs its own
    // function; m_swapped marks the one in which the capsule comes second.
    meshCapsule.m_swapped = true;
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SmallMeshShape::kShapeType, &capsuleMesh);
    dispatcher->registerCollisionCreateFunc(SmallMeshShape::kShapeType, CAPSULE_SHAPE_PROXYTYPE, &meshCapsule);
    static SphereBoxTriggerAlgorithm::CreateFunc sphereBox, boxSphere;
    sphereBox.fallback = config->getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    boxSphere.fallback = config->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
    boxSphere.m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    broadphase = std::make_unique<RestingFirstBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, 0, 0));  // per body, see ApplyBodySettings
    // With this off Bullet refreshes only active objects by itself, so code that moves a static or
    // sleeping one must call updateSingleAabb, as UpdateNode does.
    world->setForceUpdateAllAabbs(false);   // static objects are refreshed when they move
    filter = std::make_unique<LayerFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // These hooks are globals of Bullet, not settings of this world. They are needed because the
    // broad phase sees a compound as one object and cannot filter its children.
    gCompoundChildShapePairCallback = &ChildShapesInteract;
    gCompoundCompoundChildShapePairCallback = &ChildShapesInteract;
    // The delta time is read at every call, so a later change of it takes effect.
    stepHook = Application::Join(FrameStage::FixedSteps, StagePlace::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
}

// ---------------------------------------------------------------------------------------------
// Registration

const ColliderProxy& PhysicsWorld::ProxyOf(const Collider& c) { return *c.proxy; }

// Does not sync: a collider waiting in the queue answers with its last placement.
Rigidbody* PhysicsWorld::AttachedOf(const Collider& c) { return c.proxy->inWorld ? c.proxy->attached : nullptr; }

// Bullet user pointers lead to info. For a collider's own object only collider is set, for a
// body's object only body, and the filter tells them apart by that.
void PhysicsWorld::InitCollider(Collider& c) { c.proxy->info.collider = &c; }

// Makes the Bullet body with an empty compound as its first shape; the body enters the world
// later, in RebuildBody.
void PhysicsWorld::InitBody(Rigidbody& b) {
    BodyProxy& p = *b.proxy;
    p.info.body = &b;
    p.compound = std::make_unique<btCompoundShape>();
    // Mass 0 is a placeholder: ApplyBodySettings sets mass, inertia and flags at each rebuild.
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, p.compound.get(), btVector3(0, 0, 0));
    p.body = std::make_unique<btRigidBody>(ci);
    p.body->setUserPointer(&p.info);
    p.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Drag is applied in PreStep, so Bullet's own damping must stay at 0 or bodies would be slowed
    // twice.
    p.body->setDamping(0, 0);
    // Without this flag addRigidBody would replace the body's gravity with the world's, which is
    // zero.
    p.body->setFlags(p.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void PhysicsWorld::QueueCollider(Collider& c) {
    if (colliderQueue.Push(&c, c.proxy->slot)) MarkPending();
}

void PhysicsWorld::QueueBody(Rigidbody& b) {
    if (bodyQueue.Push(&b, b.proxy->slot)) MarkPending();
}

// Uses a slot of its own, so a body can wait for a refresh and for a rebuild at the same time.
void PhysicsWorld::MarkRebuild(Rigidbody& b) {
    if (rebuildQueue.Push(&b, b.proxy->rebuildSlot)) MarkPending();
}

void PhysicsWorld::NodeChanged(PhysicsNode& n) {
    // The change comes from WriteBack or SetBodyPose, and Bullet has that pose already. Queued as
    // a move, it would wake the body after every step, so that it could never fall asleep.
    if (writing == &n) return;
    // Tells a real transform change from a node queued only so that its colliders catch up;
    // UpdateNode treats the two differently.
    n.moved = true;
    if (nodeQueue.Push(&n, n.slot)) MarkPending();
}

// A body and the colliders on the same transform share one node, and so one watcher.
PhysicsNode* PhysicsWorld::AcquireNode(Transform* t) {
    auto& slot = nodes[t];
    if (!slot) {
        slot = std::make_unique<PhysicsNode>();
        slot->transform = t;
        t->AddWatcher(slot.get());
    }
    (void)t->LocalToWorldMatrix();  // up to date, so its next change is reported
    return slot.get();
}

// Clears the caller's pointer in any case, but deletes the node only when no body and no collider
// uses it. Callers must take themselves off the node first.
void PhysicsWorld::ReleaseNode(PhysicsNode*& node) {
    PhysicsNode* n = node;
    node = nullptr;
    if (!n || n->body || !n->colliders.empty()) return;
    // The queue and the watcher list hold raw pointers to the node, so it leaves both before the
    // map destroys it.
    nodeQueue.Remove(n->slot);
    n->transform->RemoveWatcher(n);
    nodes.erase(n->transform);
}

// Takes the collider out of the queue, the world and the ignore rules. ignoredBy lists its
// partners, so only its own pairs are visited and not the whole set.
void PhysicsWorld::RemoveCollider(Collider& c) {
    colliderQueue.Remove(c.proxy->slot);
    TakeOut(c, true);
    const InstanceId id = c.GetInstanceID();
    if (auto it = ignoredBy.find(id); it != ignoredBy.end()) {
        for (InstanceId other : it->second) {
            ignoredPairs.erase(PairKey(id, other));
            if (auto jt = ignoredBy.find(other); jt != ignoredBy.end()) std::erase(jt->second, id);
        }
        ignoredBy.erase(it);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    BodyProxy& p = *b.proxy;
    bodyQueue.Remove(p.slot);
    if (p.inWorld) {
        // The body leaves Bullet first, so its compound loses its children while no pairs depend
        // on them.
        world->removeRigidBody(p.body.get());
        // Must be cleared before the colliders are placed again, because FindAttached passes over
        // bodies that are out of the world.
        p.inWorld = false;
        EraseValue(bodies, &b);
        // A copy, since TakeOut erases from parts and followers during the loop.
        std::vector<Collider*> attached = p.parts;
        attached.insert(attached.end(), p.followers.begin(), p.followers.end());
        for (Collider* c : attached) {
            // The contact pairs are kept: the collider only changes its body and may still touch
            // the same partners.
            TakeOut(*c, false);
            QueueCollider(*c);  // placed again without this body
        }
        // Up to here the body kept the node alive while its colliders let go of it.
        p.node->body = nullptr;
        ReleaseNode(p.node);
    }
    // Comes after the loop, because TakeOut marks the body for a rebuild with each part it
    // removes.
    rebuildQueue.Remove(p.rebuildSlot);
}

// ---------------------------------------------------------------------------------------------
// Sync

void PhysicsWorld::Sync() {
    // A nested call returns at once and leaves the work to the outer one.
    if (!pending || syncing) return;
    syncing = true;
    // After a change of parents, colliders that moved may belong to another body now.
    const bool hierarchyChanged = Transform::ParentChanges() != seenParentChanges;
    seenParentChanges = Transform::ParentChanges();
    // Draining can queue more work: a refreshed body queues the colliders below it, and a node
    // update queues colliders whose scale changed. The limit of 16 passes keeps a cycle from
    // hanging the frame; what is left stays pending for the next call.
    for (int pass = 0; pending && pass < 16; ++pass) {
        pending = false;
        // Bodies go before colliders, because a collider attaches only to a body that is marked as
        // in the world.
        bodyQueue.Drain([](Rigidbody& b) -> auto& { return b.proxy->slot; }, [this](Rigidbody& b) { RefreshBody(b); });
        colliderQueue.Drain([](Collider& c) -> auto& { return c.proxy->slot; }, [this](Collider& c) { RefreshCollider(c); });
        // Rebuilds wait until no body or collider is queued, so that a compound is built from
        // settled parts and not once per change.
        if (!bodyQueue.Empty() || !colliderQueue.Empty()) continue;
        rebuildQueue.Drain([](Rigidbody& b) -> auto& { return b.proxy->rebuildSlot; }, [this](Rigidbody& b) { RebuildBody(b); });
        // Nodes come last, since they use the child indices and the centre of mass that a rebuild
        // sets.
        nodeQueue.Drain([](PhysicsNode& n) -> auto& { return n.slot; },
                        [this, hierarchyChanged](PhysicsNode& n) { UpdateNode(n, hierarchyChanged); });
    }
    syncing = false;
}

// Starts at the collider's own object and walks up through the parents; the nearest living
// rigidbody that is in the world wins.
Rigidbody* PhysicsWorld::FindAttached(const Collider& c) const {
    for (const GameObject* go = c.gameObject(); go;) {
        for (int i = 0; i < go->ComponentCount(); ++i) {
            auto* rb = dynamic_cast<Rigidbody*>(go->GetComponentAtIndex(i));
            if (rb && !rb->IsDestroyed() && rb->proxy->inWorld) return rb;
        }
        const Transform* parent = go->transform()->Parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Brings the body in or out to match the state of its object, and does nothing when the two agree.
void PhysicsWorld::RefreshBody(Rigidbody& b) {
    BodyProxy& p = *b.proxy;
    const bool want = !b.IsDestroyed() && b.gameObject()->ActiveInHierarchy();
    if (want == p.inWorld) return;
    if (!want) {
        RemoveBody(b);
        return;
    }
    p.node = AcquireNode(b.transform());
    p.node->body = &b;
    // Set before Bullet has the body: FindAttached needs it for the colliders queued below, and
    // the rebuild marked at the end does the actual adding.
    p.inWorld = true;
    bodies.push_back(&b);
    // A body that comes back starts at rest instead of going on with the speed it left with.
    p.body->setLinearVelocity(btVector3(0, 0, 0));
    p.body->setAngularVelocity(btVector3(0, 0, 0));
    // Colliders below may belong to it now.
    for (Collider* c : b.gameObject()->GetComponentsInChildren<Collider>(false)) QueueCollider(*c);
    MarkRebuild(b);
}

// Takes the collider out and places it again from its present state. The shape is costly, so it is
// built again only when something it depends on has changed.
void PhysicsWorld::RefreshCollider(Collider& c) {
    ColliderProxy& p = *c.proxy;
    const bool want = !c.IsDestroyed() && c.enabled && c.gameObject()->ActiveInHierarchy();
    if (!want) {
        TakeOut(c, true);
        return;
    }
    ShapeDesc desc;
    c.Describe(desc);
    const Vector3 scale = c.transform()->LossyScale();
    // Compared with the flag of the last placement. A changed flag drops the pairs, any other new
    // placement keeps them.
    const bool triggerChanged = p.inWorld && p.placedTrigger != c.isTrigger;
    TakeOut(c, triggerChanged);
    Rigidbody* target = FindAttached(c);
    // A mesh without a body gets its rotation baked into its vertices, so that its object stands
    // unturned. A mesh under a body turns with it and is not baked.
    const bool aligned = desc.kind == ShapeDesc::Kind::Mesh && !target;
    const Quaternion turn = aligned ? c.transform()->Rotation() : Quaternion::Identity();
    // Rotation counts only for baked meshes; the other shapes take it from their pose.
    if (p.shapeDirty || !p.shape || !SameScale(scale, p.scale) || desc.kind != p.desc.kind || aligned != p.aligned ||
        (aligned && !SameRotation(turn, p.alignedRotation)))
        BuildShape(c, desc, scale, aligned ? &turn : nullptr);
    if (!p.shape) return;  // an invalid mesh
    // Triggers and meshes under a body get an object of their own that follows it. A trigger
    // cannot be a part, because Bullet's flag against contact response holds for a whole object
    // and not for one child.
    Place(c, target, target && !c.isTrigger && desc.kind != ShapeDesc::Kind::Mesh);
}

// Wakes the bodies of the recorded touching partners. A sleeping body is not simulated, so without
// this it would hang in the air when its support goes.
void PhysicsWorld::WakeTouching(const Collider& c) {
    contacts.ForEachPartner(c, [this](Collider& other) {
        if (Rigidbody* rb = other.proxy->attached) WakeBody(*rb);
    });
}

// Undoes Place for parts and for separate objects; a collider that is already out is left alone.
// With dropPairs its contacts are forgotten, so that touching again counts as new.
void PhysicsWorld::TakeOut(Collider& c, bool dropPairs) {
    ColliderProxy& p = *c.proxy;
    if (!p.inWorld) return;
    // Must come before contacts.Forget, which drops the partners this reads.
    WakeTouching(c);  // bodies resting on it fall when it goes
    if (p.part) {
        BodyProxy& bp = *p.attached->proxy;
        EraseValue(bp.parts, &c);
        if (bp.direct) {
            bp.direct = false;
            bp.body->setCollisionShape(bp.compound.get());  // never left pointing at a shape that may go
        }
        // The index is -1 for a part whose compound has not been rebuilt since it was placed;
        // there is no child to remove then.
        if (p.childIndex >= 0) bp.compound->removeChildShape(p.shape.get());
        // Bullet fills the gap with the last child, so the child indices of the other parts hold
        // again only after the rebuild.
        MarkRebuild(*p.attached);
        p.part = false;
        p.childIndex = -1;
    } else {
        world->removeCollisionObject(p.object.get());
        if (p.attached) EraseValue(p.attached->proxy->followers, &c);
    }
    if (p.gridId >= 0) {
        grid.Remove(p.gridId);
        p.gridId = -1;
    }
    EraseValue(p.node->colliders, &c);
    ReleaseNode(p.node);
    p.attached = nullptr;
    p.inWorld = false;
    if (dropPairs) contacts.Forget(c);
}

// Expects a collider that is out of the world and has its shape. A part only joins the body's list
// and waits for the rebuild; any other collider enters Bullet at once.
void PhysicsWorld::Place(Collider& c, Rigidbody* target, bool asPart) {
    ColliderProxy& p = *c.proxy;
    p.node = AcquireNode(c.transform());
    p.node->colliders.push_back(&c);
    // The filter reads these copies of body, trigger flag and layer, also while addCollisionObject
    // forms pairs below, so they are set first. A later change counts only once the collider is
    // placed again.
    p.attached = target;
    p.placedTrigger = c.isTrigger;
    p.layer = c.gameObject()->Layer();
    p.inWorld = true;
    if (asPart) {
        p.part = true;
        p.childIndex = -1;
        target->proxy->parts.push_back(&c);
        MarkRebuild(*target);
        return;
    }
    if (!p.object) {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setUserPointer(&p.info);
    }
    btCollisionObject* o = p.object.get();
    o->setCollisionShape(p.shape.get());
    int flags = target ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found but not solved, which lets a trigger report without pushing.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Static objects rest (like Bullet's own static bodies); those that follow a body stay awake.
    o->forceActivationState(target ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setWorldTransform(ShapePose(c));
    // Shape, flags and pose must be set by now: on entry the broad phase takes the bounds, picks
    // the tree and forms the pairs.
    world->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A static object got its final bounds on entry, in the tree of objects at rest; refreshing
    // them would move it to the tree of moving objects and look for pairs a second time.
    if (!o->isStaticObject()) world->updateSingleAabb(o);
    if (target) target->proxy->followers.push_back(&c);
    RefreshGrid(c);
}

// Builds the Bullet shape and the sizes that queries use. With no usable mesh the shape stays
// null, and the caller must check for that.
void PhysicsWorld::BuildShape(Collider& c, const ShapeDesc& desc, Vector3 scale, const Quaternion* turn) {
    ColliderProxy& p = *c.proxy;
    p.aligned = turn != nullptr;
    p.alignedRotation = turn ? *turn : Quaternion::Identity();
    // The shape goes first, since it points into the mesh data cleared below.
    p.shape.reset();
    p.meshArray.reset();
    p.meshVertices.clear();
    p.meshIndices.clear();
    p.meshPlanes.clear();
    p.desc = desc;
    p.scale = scale;
    // Cleared even when the build fails below; the null shape makes the next refresh try again.
    p.shapeDirty = false;
    const Vector3 as{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    switch (desc.kind) {
        case ShapeDesc::Kind::Sphere: {
            // Radius 0.5 at scale (1, -3, 2) gives 1.5.
            const float r = desc.radius * MaxAbs(scale);
            p.kind = QueryShape::Kind::Sphere;
            p.radius = r;
            p.volume = 4.0 / 3.0 * Mathf::PI * r * r * r;
            // Only Bullet's shape gets the smallest size. The query values stay exact, so a sphere
            // scaled to 0 has query radius 0.
            p.shape = std::make_unique<btSphereShape>(std::max(r, kMinShapeSize));
            break;
        }
        case ShapeDesc::Kind::Box: {
            // Signs of size and scale do not matter: size 2 at scale -1.5 gives the half extent
            // 1.5.
            const Vector3 h{0.5f * std::abs(desc.size.x) * as.x, 0.5f * std::abs(desc.size.y) * as.y,
                            0.5f * std::abs(desc.size.z) * as.z};
            p.kind = QueryShape::Kind::Box;
            p.halfExtents = {h.x, h.y, h.z};
            p.volume = 8.0 * h.x * h.y * h.z;
            p.shape = std::make_unique<btBoxShape>(btVector3(std::max(h.x, kMinShapeSize), std::max(h.y, kMinShapeSize),
                                                             std::max(h.z, kMinShapeSize)));
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(desc.direction, 0, 2);
            float other = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) other = std::max(other, as[i]);
            // The radius follows the larger scale of the two axes across the capsule, the height
            // the scale along it.
            const float r = desc.radius * other;
            const float h = desc.height * as[axis];
            // The height includes the caps: height 2 and radius 0.5 leave a half segment of 0.5. A
            // height below twice the radius gives 0, which is a sphere.
            const float half = std::max(0.5f * h - r, 0.0f);
            p.kind = QueryShape::Kind::Capsule;
            p.radius = r;
            p.halfSegment = half;
            p.axis = axis;
            p.volume = Mathf::PI * r * r * (2.0 * half) + 4.0 / 3.0 * Mathf::PI * r * r * r;
            const float br = std::max(r, kMinShapeSize);
            // Bullet's capsule height is that of the middle part without the caps, hence 2 * half.
            if (axis == 0) p.shape = std::make_unique<btCapsuleShapeX>(br, 2 * half);
            else if (axis == 1) p.shape = std::make_unique<btCapsuleShape>(br, 2 * half);
            else p.shape = std::make_unique<btCapsuleShapeZ>(br, 2 * half);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            const TriangleMesh* mesh = desc.mesh;
            // A missing mesh leaves the shape null without a message, unlike a broken one.
            if (!mesh) return;
            const int nv = static_cast<int>(mesh->vertices.size());
            const std::size_t ni = mesh->triangles.size();
            // Bullet reads vertices through the indices unchecked, so one index out of range, or a
            // count such as 7 that is no multiple of 3, refuses the whole mesh.
            bool valid = ni >= 3 && ni % 3 == 0;
            for (std::size_t i = 0; valid && i < ni; ++i) valid = mesh->triangles[i] >= 0 && mesh->triangles[i] < nv;
            if (!valid) {
                Debug::LogErrorFormat("The mesh of the mesh collider on '{0}' has no valid triangles.",
                                      c.gameObject()->name);
                return;
            }
            p.meshVertices.reserve(static_cast<std::size_t>(nv) * 3);
            for (const Vector3& v : mesh->vertices) {
                // Scale first, then rotation, as a transform applies them; the position stays in
                // the object's pose.
                Vector3 at{v.x * scale.x, v.y * scale.y, v.z * scale.z};
                if (turn) at = *turn * at;
                p.meshVertices.insert(p.meshVertices.end(), {at.x, at.y, at.z});
            }
            p.meshIndices = mesh->triangles;
            // Starting from inverted infinite bounds, the first vertex sets both ends. Vertices
            // that no triangle uses count as well.
            p.localMin = {kInfinity, kInfinity, kInfinity};
            p.localMax = {-kInfinity, -kInfinity, -kInfinity};
            for (std::size_t i = 0; i < p.meshVertices.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    p.localMin[k] = std::min(p.localMin[k], static_cast<double>(p.meshVertices[i + k]));
                    p.localMax[k] = std::max(p.localMax[k], static_cast<double>(p.meshVertices[i + k]));
                }
            // One or three negative axes reverse the winding, so two corners of each triangle
            // change places. With two negative axes the product is positive and the order already
            // fits.
            if (scale.x * scale.y * scale.z < 0)  // mirrored: keep the front faces outside
                for (std::size_t i = 0; i < ni; i += 3) std::swap(p.meshIndices[i + 1], p.meshIndices[i + 2]);
            // The array keeps pointers into both vectors, so neither may change while the shape
            // lives.
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(ni / 3), p.meshIndices.data(), static_cast<int>(3 * sizeof(int)), nv,
                p.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            // The bounds are known: the shape need not walk the triangles for them again.
            p.meshArray->setPremadeAabb(btVector3(static_cast<btScalar>(p.localMin.x), static_cast<btScalar>(p.localMin.y),
                                                  static_cast<btScalar>(p.localMin.z)),
                                        btVector3(static_cast<btScalar>(p.localMax.x), static_cast<btScalar>(p.localMax.y),
                                                  static_cast<btScalar>(p.localMax.z)));
            const bool small = ni / 3 <= static_cast<std::size_t>(kSmallMeshTriangles);
            if (small) {
                // Eight floats per triangle: unit normal, plane distance, centre and bounding
                // radius. Corners (0, 0, 0), (3, 0, 0), (0, 3, 0) give normal (0, 0, 1), distance
                // 0, centre (1, 1, 0) and a radius of about 2.236.
                p.meshPlanes.reserve(ni / 3 * 8);
                for (std::size_t i = 0; i < ni; i += 3) {
                    auto v = [&](std::size_t k) {
                        const float* f = &p.meshVertices[static_cast<std::size_t>(p.meshIndices[i + k]) * 3];
                        return Vector3{f[0], f[1], f[2]};
                    };
                    const Vector3 n = Vector3::Cross(v(1) - v(0), v(2) - v(0));
                    const float len = n.Magnitude();
                    // A triangle without area has no normal and gets the zero vector instead of a
                    // division by zero.
                    const Vector3 unit = len > 0 ? n / len : Vector3::Zero();
                    const Vector3 centre = (v(0) + v(1) + v(2)) / 3.0f;
                    // Widened slightly, so that rounding does not leave a corner outside.
                    const float radius = std::sqrt(std::max({(v(0) - centre).SqrMagnitude(), (v(1) - centre).SqrMagnitude(),
                                                             (v(2) - centre).SqrMagnitude()})) * 1.0001f + 1e-6f;
                    p.meshPlanes.insert(p.meshPlanes.end(), {unit.x, unit.y, unit.z, Vector3::Dot(unit, v(0)), centre.x,
                                                             centre.y, centre.z, radius});
                }
            }
            p.kind = QueryShape::Kind::Mesh;
            // A mesh never becomes part of a compound, so it adds nothing to a centre of mass.
            p.volume = 0;
            // A small mesh walks its triangles directly; building Bullet's tree for every tile of
            // a planet cost more than all the rest of bringing the tiles into the world.
            if (small) p.shape = std::make_unique<SmallMeshShape>(p.meshArray.get());
            else p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true, true);
            break;
        }
    }
    // Leads from a child shape back to its collider, which ChildShapesInteract relies on.
    p.shape->setUserPointer(&c);
}

// Leaves the scale out, because a Bullet transform has to be rigid; the shapes carry the scale
// instead.
btTransform PhysicsWorld::FramePose(const Transform& t) { return btTransform(Bt(t.Rotation()), Bt(t.Position())); }

// Reads the description stored by BuildShape, so the shape must be built first. The centre goes
// through the whole transform, scale included, while a mesh sits at the transform's position.
btTransform PhysicsWorld::ShapePose(const Collider& c) {
    const Transform& t = *c.transform();
    const ShapeDesc& d = c.proxy->desc;
    if (d.kind == ShapeDesc::Kind::Mesh)
        return btTransform(c.proxy->aligned ? btQuaternion::getIdentity() : Bt(t.Rotation()), Bt(t.Position()));
    return btTransform(Bt(t.Rotation()), Bt(t.TransformPoint(d.center)));
}

// Builds the compound from the current parts, puts the body's origin at their centre of mass and
// enters the body again. Taking it out and adding it back makes Bullet filter its pairs anew.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
    BodyProxy& p = *b.proxy;
    if (!p.inWorld) return;
    btRigidBody* rb = p.body.get();
    world->removeRigidBody(rb);

    // Sorting makes the child order independent of the order in which colliders were queued. Child
    // i is parts[i] from here on, and ColliderOf depends on that.
    std::sort(p.parts.begin(), p.parts.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    const btTransform frame = FramePose(*b.transform());
    const btTransform inv = frame.inverse();
    std::vector<btTransform> rel;
    rel.reserve(p.parts.size());
    btVector3 weighted(0, 0, 0), plain(0, 0, 0);
    double totalVolume = 0;
    for (Collider* c : p.parts) {
        rel.push_back(inv * ShapePose(*c));
        const double v = c->proxy->volume;
        // Each part weighs by its volume: 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3.
        weighted += rel.back().getOrigin() * static_cast<btScalar>(v);
        plain += rel.back().getOrigin();
        totalVolume += v;
    }
    btVector3 com(0, 0, 0);
    // Parts without volume count equally, and a body without parts keeps the centre at its own
    // origin.
    if (totalVolume > 0) com = weighted / static_cast<btScalar>(totalVolume);
    else if (!p.parts.empty()) com = plain / static_cast<btScalar>(p.parts.size());
    p.com = FromBt(com);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.parts.size()));
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        btTransform local = rel[i];
        // Bullet takes a body's origin as its centre of mass, so each part is shifted back by com.
        local.setOrigin(local.getOrigin() - com);
        compound->addChildShape(local, p.parts[i]->proxy->shape.get());
        p.parts[i]->proxy->childIndex = static_cast<int>(i);
    }
    // One part at the centre of mass and not turned: its shape serves the body directly.
    p.direct = p.parts.size() == 1 && SameTransform(compound->getChildTransform(0), btTransform::getIdentity());
    rb->setCollisionShape(p.direct ? p.parts[0]->proxy->shape.get() : compound.get());
    // Frees the old compound, so it must follow setCollisionShape, which stops the body from using
    // it.
    p.compound = std::move(compound);

    btTransform world_pose = frame;
    // Makes up for the shift of the parts; without it they would jump by com.
    world_pose.setOrigin(frame * com);
    rb->setWorldTransform(world_pose);
    // Bullet works out a kinematic body's velocity from the change since this pose, so setting it
    // keeps a rebuild from counting as movement.
    rb->setInterpolationWorldTransform(world_pose);
    // Must come before addRigidBody, which looks at the static and kinematic flags.
    ApplyBodySettings(b);
    world->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    world->updateSingleAabb(rb);
    RefreshGridParts(b);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b) {
    BodyProxy& p = *b.proxy;
    btRigidBody* rb = p.body.get();
    const bool wasKinematic = rb->isKinematicObject();
    if (b.isKinematic) {
        // With mass 0 Bullet marks the body as static; the next statement takes that mark off
        // again and sets the kinematic one.
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet approximates a compound's inertia by a box around its children. A body without
        // shapes gets a tenth of its mass per axis, 1 for mass 10, so that it can still turn.
        btVector3 inertia(0, 0, 0);
        if (p.compound->getNumChildShapes() > 0) p.compound->calculateLocalInertia(b.mass, inertia);
        else inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        rb->setCollisionFlags(rb->getCollisionFlags() &
                              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        rb->setMassProps(b.mass, inertia);
        // The velocity of a kinematic body comes from how it was moved; it is dropped so that the
        // body does not fly off when it becomes dynamic.
        if (wasKinematic) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Forced, because a plain activate cannot leave DISABLE_DEACTIVATION, the state set for
        // kinematic bodies.
        rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    rb->updateInertiaTensor();
    // Bits 2, 4 and 8 stop movement along x, y and z, bits 16, 32 and 64 rotation about them. The
    // value 10 gives the linear factor (0, 1, 0).
    const int c = static_cast<int>(b.constraints);
    rb->setLinearFactor(btVector3((c & 2) ? 0 : 1, (c & 4) ? 0 : 1, (c & 8) ? 0 : 1));
    rb->setAngularFactor(btVector3((c & 16) ? 0 : 1, (c & 32) ? 0 : 1, (c & 64) ? 0 : 1));
    rb->setGravity(b.useGravity && !b.isKinematic ? Bt(gravity) : btVector3(0, 0, 0));
}

// Brings the body and colliders of one transform in line with it. When moved is false the node was
// queued only for its colliders, and the body's pose is left as it is.
void PhysicsWorld::UpdateNode(PhysicsNode& n, bool hierarchyChanged) {
    const bool moved = n.moved;
    n.moved = false;
    const Transform& t = *n.transform;
    const btTransform frame = FramePose(t);
    if (n.body && moved) {
        BodyProxy& bp = *n.body->proxy;
        btRigidBody* rb = bp.body.get();
        btTransform pose = frame;
        pose.setOrigin(frame * Bt(bp.com));
        rb->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, from which Bullet derives its
        // velocity in the next step. For a dynamic body the move is a jump that adds no speed.
        if (!n.body->isKinematic) {
            rb->setInterpolationWorldTransform(pose);
            rb->activate(true);
        }
        world->updateSingleAabb(rb);
        RefreshGridParts(*n.body);
    }
    // Colliders that must be placed again are only queued here, so the list does not change under
    // the loop.
    for (Collider* c : n.colliders) {
        ColliderProxy& p = *c->proxy;
        if (!SameScale(t.LossyScale(), p.scale) || (hierarchyChanged && FindAttached(*c) != p.attached) ||
            (p.aligned && !SameRotation(t.Rotation(), p.alignedRotation))) {
            QueueCollider(*c);  // new size, another body, or a static mesh turned: placed again
            continue;
        }
        const btTransform pose = ShapePose(*c);
        if (p.part) {
            // Not in the compound yet; the rebuild will read the pose itself.
            if (p.childIndex < 0) continue;
            BodyProxy& bp = *p.attached->proxy;
            // The part's pose relative to the body, shifted by com as in RebuildBody. When the
            // body and the part moved together it comes out the same, and the compound is left
            // alone.
            btTransform local = FramePose(*p.attached->transform()).inverse() * pose;
            local.setOrigin(local.getOrigin() - Bt(bp.com));
            if (SameTransform(local, bp.compound->getChildTransform(p.childIndex))) continue;
            bp.compound->updateChildTransform(p.childIndex, local, true);
            if (bp.direct) MarkRebuild(*p.attached);  // no longer at the centre of mass
            else world->updateSingleAabb(bp.body.get());
            RefreshGrid(*c);
        } else {
            p.object->setWorldTransform(pose);
            world->updateSingleAabb(p.object.get());
            RefreshGrid(*c);
            if (!p.attached) WakeTouching(*c);  // a moved static collider does not leave bodies resting on air
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::PreStep(float dt) {
    // Turns what each rigidbody gathered since the last step into velocity, then applies drag and
    // the frozen axes.
    for (Rigidbody* b : bodies) {
        BodyProxy& p = *b->proxy;
        btRigidBody* rb = p.body.get();
        if (b->isKinematic) {
            // Forces do not move a kinematic body; they are cleared so that they do not act later,
            // when it turns dynamic.
            b->pendingLinear = b->pendingLinearPerSecond = b->pendingTorque = Vector3::Zero();
            b->pendingAngularImpulse = b->pendingAngularVelocity = b->pendingAngularPerSecond = Vector3::Zero();
            b->hasPending = false;
            p.preStepVelocity = FromBt(rb->getLinearVelocity());
            continue;
        }
        btVector3 v = rb->getLinearVelocity();
        btVector3 w = rb->getAngularVelocity();
        if (b->hasPending) {
            // The first term changes the velocity at once, the second acts over the step: 10 per
            // second at dt 0.02 adds 0.2.
            v += Bt(b->pendingLinear + b->pendingLinearPerSecond * dt);
            // Torque acts over dt and an angular impulse at once. Both go through the inverse
            // inertia, unlike the direct velocity changes on the next line.
            w += rb->getInvInertiaTensorWorld() * Bt(b->pendingTorque * dt + b->pendingAngularImpulse);
            w += Bt(b->pendingAngularVelocity + b->pendingAngularPerSecond * dt);
            b->pendingLinear = b->pendingLinearPerSecond = b->pendingTorque = Vector3::Zero();
            b->pendingAngularImpulse = b->pendingAngularVelocity = b->pendingAngularPerSecond = Vector3::Zero();
            b->hasPending = false;
            rb->activate(true);
        }
        if (rb->isActive()) {
            // This form never turns the velocity round: at dt 0.02 a drag of 100 leaves a third of
            // it, where 1 - drag * dt would give -1.
            if (b->drag > 0) v *= 1.0f / (1.0f + b->drag * dt);
            if (b->angularDrag > 0) w *= 1.0f / (1.0f + b->angularDrag * dt);
            // A frozen axis has factor 0, so it also loses speed that was set directly.
            v *= rb->getLinearFactor();
            w *= rb->getAngularFactor();
            rb->setLinearVelocity(v);
            rb->setAngularVelocity(w);
        }
        p.preStepVelocity = FromBt(rb->getLinearVelocity());
        // Lets WriteBack copy the pose once more in the step in which the body falls asleep.
        p.awakeBeforeStep = rb->isActive();
    }
}

// Copies the poses of dynamic bodies to their transforms. Kinematic ones are left out, since their
// transform is where the pose comes from.
void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies) {
        if (b->isKinematic) continue;
        BodyProxy& p = *b->proxy;
        btRigidBody* rb = p.body.get();
        if (!rb->isActive() && !p.awakeBeforeStep) continue;
        const btTransform& pose = rb->getWorldTransform();
        // Undoes the shift by com: an unturned body at (0, 5, 0) with com (0, 1, 0) puts the
        // transform at (0, 4, 0).
        const Vector3 position = FromBt(pose * Bt(-p.com));
        const Quaternion rotation = FromBt(pose.getRotation());
        Transform* t = b->transform();
        // Makes NodeChanged ignore the report of this node alone; nodes of child objects still
        // queue themselves.
        writing = p.node;
        t->SetPositionAndRotation(position, rotation);
        (void)t->LocalToWorldMatrix();  // up to date again, so the next move by others is reported
        writing = nullptr;
        RefreshGridParts(*b);
        // The ignored report would also have moved triggers and meshes on the body's own object,
        // so the node is queued by hand, with moved left false. They take the new pose at the next
        // Sync.
        const bool followers = std::any_of(p.node->colliders.begin(), p.node->colliders.end(),
                                           [](const Collider* c) { return !c->proxy->part; });
        if (followers && nodeQueue.Push(p.node, p.node->slot)) MarkPending();
    }
}

// The order is fixed: pending changes enter, velocities are set, Bullet steps, the transforms
// follow, and contacts are compared last.
void PhysicsWorld::Step(float dt) {
    // Written this way it refuses NaN as well as zero and negative times.
    if (!(dt > 0)) return;
    Sync();
    PreStep(dt);
    // With 0 substeps Bullet makes exactly one step of dt and carries no time over.
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    // Bullet takes bounds before it moves the bodies; this fits them to the final poses for the
    // queries that follow.
    world->updateAabbs();
    contacts.Update(*dispatcher);
}

// ---------------------------------------------------------------------------------------------
// Rigidbody access

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& b) {
    // A transform changed since the last step must reach the body first. For a body out of the
    // world the transform itself is the answer.
    Sync();
    const BodyProxy& p = *b.proxy;
    if (!p.inWorld) return b.transform()->Position();
    return FromBt(p.body->getWorldTransform() * Bt(-p.com));
}

Quaternion PhysicsWorld::BodyRotation(const Rigidbody& b) {
    Sync();
    const BodyProxy& p = *b.proxy;
    if (!p.inWorld) return b.transform()->Rotation();
    return FromBt(p.body->getWorldTransform().getRotation());
}

// A null position or rotation keeps that half of the pose. In the world, Bullet's pose and the
// transform are both written here, so neither waits for the next step.
void PhysicsWorld::SetBodyPose(Rigidbody& b, const Vector3* position, const Quaternion* rotation) {
    Sync();
    BodyProxy& p = *b.proxy;
    Transform* t = b.transform();
    if (!p.inWorld) {
        if (position) t->SetPosition(*position);
        if (rotation) t->SetRotation(*rotation);
        return;
    }
    btRigidBody* rb = p.body.get();
    btTransform pose = rb->getWorldTransform();
    const Vector3 origin = position ? *position : FromBt(pose * Bt(-p.com));
    // Bullet expects rotations of unit length, and the caller's may not be.
    const Quaternion q = rotation ? Quaternion::Normalize(*rotation) : FromBt(pose.getRotation());
    pose.setRotation(Bt(q));
    // Turns about the transform's position and not the centre of mass: com (1, 0, 0) turned by 180
    // degrees about y ends up at origin + (-1, 0, 0).
    pose.setOrigin(Bt(origin) + quatRotate(Bt(q), Bt(p.com)));
    rb->setWorldTransform(pose);
    if (!b.isKinematic) {
        rb->setInterpolationWorldTransform(pose);
        rb->activate(true);
    }
    world->updateSingleAabb(rb);
    RefreshGridParts(b);
    writing = p.node;
    t->SetPositionAndRotation(origin, q);
    (void)t->LocalToWorldMatrix();
    writing = nullptr;
    // Its own colliders follow now; those of child objects were told by their transforms.
    nodeQueue.Push(p.node, p.node->slot);
    // Set by hand because the result of Push is not used here; Sync returns at once when nothing
    // is pending.
    pending = true;
    Sync();
}

// A full rebuild, since kinematic state also decides which pairs may form. A body out of the world
// needs nothing, as entering marks a rebuild anyway.
void PhysicsWorld::BodySettingsChanged(Rigidbody& b) {
    if (b.proxy->inWorld) MarkRebuild(b);
}

void PhysicsWorld::WakeBody(Rigidbody& b) {
    if (b.proxy->inWorld && !b.isKinematic) b.proxy->body->activate(true);
}

// Bodies out of the world are not in the list; they get the stored value from ApplyBodySettings
// when they enter.
void PhysicsWorld::SetGravity(Vector3 g) {
    gravity = g;
    for (Rigidbody* b : bodies) {
        b->proxy->body->setGravity(b->useGravity && !b->isKinematic ? Bt(g) : btVector3(0, 0, 0));
        // A sleeping body would not feel the new gravity until something else woke it.
        if (b->useGravity) WakeBody(*b);
    }
}

// ---------------------------------------------------------------------------------------------
// Filtering

bool PhysicsWorld::PairIgnored(const Collider* a, const Collider* b) const {
    return ignoredPairs.count(PairKey(a->GetInstanceID(), b->GetInstanceID())) != 0;
}

// Each ignored pair stands once in the set and once in the list of either collider, and the two
// must change together. Setting the state a pair already has does nothing.
void PhysicsWorld::SetPairIgnored(Collider* a, Collider* b, bool ignore) {
    const InstanceId ia = a->GetInstanceID(), ib = b->GetInstanceID();
    const auto key = PairKey(ia, ib);
    if (ignore) {
        if (!ignoredPairs.insert(key).second) return;
        ignoredBy[ia].push_back(ib);
        ignoredBy[ib].push_back(ia);
    } else {
        if (ignoredPairs.erase(key) == 0) return;
        std::erase(ignoredBy[ia], ib);
        std::erase(ignoredBy[ib], ia);
    }
    // Both are placed again so that Bullet filters the pair anew; the change takes effect at the
    // next Sync.
    QueueCollider(*a);
    QueueCollider(*b);
}

// Both layers must be 0 to 31, as they index an array and shift a 32-bit value. Both rows change
// to keep the matrix symmetric: for 3 and 5, bit 5 of row 3 and bit 3 of row 5.
void PhysicsWorld::SetLayersIgnored(int a, int b, bool ignore) {
    const std::uint32_t before = ignoredLayers[a];
    if (ignore) {
        ignoredLayers[a] |= 1u << b;
        ignoredLayers[b] |= 1u << a;
    } else {
        ignoredLayers[a] &= ~(1u << b);
        ignoredLayers[b] &= ~(1u << a);
    }
    // The two rows always change together, so one of them is enough to tell.
    if (before == ignoredLayers[a]) return;
    // Pairs are filtered when they form: every object enters the world again.
    Sync();
    // Copied first, because taking objects out and adding them reorders Bullet's own array.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    std::vector<btCollisionObject*> all(objects.size());
    for (int i = 0; i < objects.size(); ++i) all[static_cast<std::size_t>(i)] = objects[i];
    for (btCollisionObject* o : all) RefilterObject(o);
}

// Removal drops the object's pairs with its proxy, and adding it asks the filter about each
// overlap again.
void PhysicsWorld::RefilterObject(btCollisionObject* o) {
    if (btRigidBody* rb = btRigidBody::upcast(o)) {
        world->removeRigidBody(rb);
        world->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        const int state = o->getActivationState();
        world->removeCollisionObject(o);
        world->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        o->forceActivationState(state);
    }
}

// The rules between two colliders, used for whole objects and for children of compounds: never
// within one body, then layers, then single ignored pairs.
bool PhysicsWorld::CollidersInteract(const Collider* a, const Collider* b) const {
    const Rigidbody* ra = a->proxy->attached;
    if (ra && ra == b->proxy->attached) return false;
    if (LayersIgnored(a->proxy->layer, b->proxy->layer)) return false;
    return ignoredPairs.empty() || !PairIgnored(a, b);
}

// Decides for two Bullet objects from their placed state. Two colliders without a body never pair,
// nor do a solid static one and a solid kinematic body; a static trigger and a kinematic body may.
bool PhysicsWorld::ObjectsInteract(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
    const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!i0 || !i1) return false;
    // A collider's own object counts for the body it follows, so it never pairs with that body.
    const Rigidbody* b0 = i0->body ? i0->body : i0->collider->proxy->attached;
    const Rigidbody* b1 = i1->body ? i1->body : i1->collider->proxy->attached;
    if (!b0 && !b1) return false;
    if (b0 == b1) return false;
    const bool t0 = i0->collider && i0->collider->proxy->placedTrigger;
    const bool t1 = i1->collider && i1->collider->proxy->placedTrigger;
    if (!t0 && !t1) {
        const bool dynamic0 = i0->body && !i0->body->isKinematic;
        const bool dynamic1 = i1->body && !i1->body->isKinematic;
        if (!dynamic0 && !dynamic1) return false;
    }
    // The rules per collider can be applied here only if one collider stands for the whole object:
    // its own object, or a body that uses its single part directly.
    const Collider* c0 = i0->collider ? i0->collider : (i0->body->proxy->direct ? i0->body->proxy->parts[0] : nullptr);
    const Collider* c1 = i1->collider ? i1->collider : (i1->body->proxy->direct ? i1->body->proxy->parts[0] : nullptr);
    if (c0 && c1) return CollidersInteract(c0, c1);
    return true;  // the parts of a compound are filtered one by one (ChildShapesInteract)
}

// The child index is a position in parts, as RebuildBody set it. If it does not fit, a body with
// one part still has a clear answer; with several the result is null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    const auto& parts = info->body->proxy->parts;
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[static_cast<std::size_t>(childIndex)];
    return parts.size() == 1 ? parts[0] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

static GridBox BoundsOf(const QueryShape& s) {
    // Axis-aligned bounds of a turned shape in world space, worked out in double precision.
    DVec3 lo, hi;
    auto around = [&](DVec3 centre, DVec3 half) {
        lo = centre - half;
        hi = centre + half;
    };
    switch (s.kind) {
        case QueryShape::Kind::Sphere:
            around(s.position, {s.radius, s.radius, s.radius});
            break;
        case QueryShape::Kind::Capsule: {
            // The half segment reaches along each world axis by its absolute component, and the
            // radius adds on every side: 1 along y with radius 0.5 gives (0.5, 1.5, 0.5).
            const DVec3 e = s.axes[s.axis] * s.halfSegment;
            around(s.position, {std::abs(e.x) + s.radius, std::abs(e.y) + s.radius, std::abs(e.z) + s.radius});
            break;
        }
        case QueryShape::Kind::Box:
        case QueryShape::Kind::Mesh: {
            const DVec3 h = s.kind == QueryShape::Kind::Box ? s.halfExtents : (s.localMax - s.localMin) * 0.5;
            // A box is centred on its origin, but the local bounds of a mesh need not be, so their
            // middle is carried along.
            const DVec3 c = s.kind == QueryShape::Kind::Box ? DVec3{} : (s.localMax + s.localMin) * 0.5;
            DVec3 half;
            // Each world axis sums the absolute shares of the three local ones: (2, 1, 1) turned
            // by 90 degrees about z gives (1, 2, 1).
            for (int i = 0; i < 3; ++i)
                half[i] = std::abs(s.axes[0][i]) * h.x + std::abs(s.axes[1][i]) * h.y + std::abs(s.axes[2][i]) * h.z;
            around(s.position + s.axes[0] * c.x + s.axes[1] * c.y + s.axes[2] * c.z, half);
            break;
        }
    }
    GridBox box;
    for (int i = 0; i < 3; ++i) {
        // Widened, because the conversion to float may round a bound inwards.
        box.min[i] = static_cast<float>(lo[i]) - 1e-4f;
        box.max[i] = static_cast<float>(hi[i]) + 1e-4f;
    }
    return box;
}

// Layer and trigger flag go in only with Insert, so a change of either needs the collider taken
// out and placed again.
void PhysicsWorld::RefreshGrid(Collider& c) {
    ColliderProxy& p = *c.proxy;
    QueryShape s;
    // A part has no pose until its compound is rebuilt; RebuildBody then comes back for it through
    // RefreshGridParts.
    if (!ShapeOf(c, s)) return;
    const GridBox box = BoundsOf(s);
    if (p.gridId < 0) p.gridId = grid.Insert(&c, box, s, p.layer, p.placedTrigger);
    else grid.Update(p.gridId, box, s);
}

void PhysicsWorld::RefreshGridParts(Rigidbody& b) {
    for (Collider* c : b.proxy->parts) RefreshGrid(*c);
}

// Describes the collider in world space from Bullet's poses, not from the transforms. For meshes
// the result points into the proxy's data or shape, so it holds only until the shape is built
// again.
bool PhysicsWorld::ShapeOf(const Collider& c, QueryShape& out) const {
    const ColliderProxy& p = *c.proxy;
    if (!p.inWorld || !p.shape) return false;
    btTransform pose;
    if (p.part) {
        if (p.childIndex < 0) return false;
        const BodyProxy& bp = *p.attached->proxy;
        // A body that uses its part's shape directly has the same pose as the part.
        pose = bp.direct ? bp.body->getWorldTransform()
                         : bp.body->getWorldTransform() * bp.compound->getChildTransform(p.childIndex);
    } else {
        pose = p.object->getWorldTransform();
    }
    const btVector3& o = pose.getOrigin();
    const btMatrix3x3& m = pose.getBasis();
    out.kind = p.kind;
    out.position = {o.x(), o.y(), o.z()};
    for (int i = 0; i < 3; ++i) {
        // The columns of the matrix are the shape's local axes in world space.
        const btVector3 col = m.getColumn(i);
        out.axes[i] = {col.x(), col.y(), col.z()};
    }
    out.radius = p.radius;
    out.halfSegment = p.halfSegment;
    out.axis = p.axis;
    out.halfExtents = p.halfExtents;
    out.localMin = p.localMin;
    out.localMax = p.localMax;
    out.mesh = nullptr;
    const int triangles = static_cast<int>(p.meshIndices.size() / 3);
    // Must use the same limit as BuildShape: only above it is the shape Bullet's triangle tree,
    // and for a SmallMeshShape this cast would be wrong.
    if (p.kind == QueryShape::Kind::Mesh && triangles > kSmallMeshTriangles) {
        out.mesh = static_cast<const btBvhTriangleMeshShape*>(p.shape.get());
    } else if (p.kind == QueryShape::Kind::Mesh) {
        out.vertices = p.meshVertices.data();
        out.triangles = p.meshIndices.data();
        out.planes = p.meshPlanes.data();
        out.triangleCount = triangles;
    }
    return true;
}

// Gathers the objects whose bounds a sphere moving between the two points may touch; radius 0
// makes it a ray. The result is unsorted and says nothing about the exact shapes.
void PhysicsWorld::SweepCandidates(Vector3 from, Vector3 to, float radius,
                                   std::vector<const btCollisionObject*>& out) {
    out.clear();
    const btVector3 f = Bt(from), t = Bt(to);
    const btVector3 d = t - f;
    const btScalar len = d.length();
    const btVector3 ext(radius, radius, radius);
    // Without length there is no direction to divide by, so a box around the start is used; NaN
    // ends up here too.
    if (!(len > 0)) {
        BoxCandidates(from - Vector3{radius, radius, radius}, from + Vector3{radius, radius, radius}, out);
        return;
    }
    if (len <= kShortCast) {  // a box around a short sweep is cheaper to walk than the ray
        // From (0, 0, 0) to (3, -4, 0) with radius 0.5 the box runs from (-0.5, -4.5, -0.5) to
        // (3.5, 0.5, 0.5).
        btVector3 lo = f, hi = f;
        lo.setMin(t);
        hi.setMax(t);
        BoxCandidates(FromBt(lo - ext), FromBt(hi + ext), out);
        return;
    }
    ProxyCollector cb(out);
    const btVector3 dir = d / len;
    for (int i = 0; i < 3; ++i) {
        // An axis without movement would divide by zero; the large value stands in for infinity,
        // as Bullet's ray tests expect.
        cb.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // Equal to the length of the sweep, beyond which the walk takes no bounds.
    cb.m_lambda_max = dir.dot(d);
    // The extents widen each box by the radius, so a plain ray test covers the moving sphere.
    broadphase->rayTest(f, t, cb, -ext, ext);
}

void PhysicsWorld::BoxCandidates(Vector3 min, Vector3 max, std::vector<const btCollisionObject*>& out) {
    out.clear();
    ProxyCollector cb(out);
    broadphase->aabbTest(Bt(min), Bt(max), cb);
}

}  // namespace engine::detail
