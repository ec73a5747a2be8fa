#pragma once
// Internal: the Bullet world behind Physics, Collider and Rigidbody; not for game code.
//
// Components only queue their changes here; Sync (run before every step and every query)
// brings Bullet in line: bodies in or out of the world, colliders placed (as parts of a body's
// compound shape, or as objects of their own), bodies rebuilt, and poses taken from transforms
// that changed (each transform with physics components on its object is watched).
// Every Bullet object carries an ObjectInfo as its user pointer and every collider shape its
// Collider, so contacts and broadphase hits map back to components.

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/QueryGeometry.h"
#include "engine/physics/QueryGrid.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <unordered_set>
#include <vector>

namespace engine::detail {

// A queue of changes waiting for Sync. Each entry knows its place (its slot), so it leaves the
// queue in constant time. Sync drains the queue as one batch; entries queued meanwhile wait for
// the next drain, and an entry taken out meanwhile is skipped.
template <class T>
class PendingQueue {
public:
    struct Slot {
        int index = -1;  // -1: not queued
        bool inBatch = false;
    };

    // False when the entry is queued already.
    bool Push(T* item, Slot& slot) {
        if (slot.index >= 0) return false;
        slot = {static_cast<int>(items.size()), false};
        items.push_back(item);
        return true;
    }
    void Remove(Slot& slot) {
        if (slot.index < 0) return;
        (slot.inBatch ? batch : items)[static_cast<std::size_t>(slot.index)] = nullptr;
        slot = {};
    }
    bool Empty() const { return items.empty(); }

    // Calls run(entry) for every entry queued now, in order, each taken out of the queue first;
    // `slotOf(entry)` gives an entry's slot.
    template <class SlotOf, class Run>
    void Drain(SlotOf slotOf, Run run) {
        batch.swap(items);
        for (T* item : batch)
            if (item) slotOf(*item).inBatch = true;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            T* item = batch[i];
            if (!item) continue;
            slotOf(*item) = {};
            run(*item);
        }
        batch.clear();
    }

private:
    std::vector<T*> items;
    std::vector<T*> batch;  // being drained
};

struct ObjectInfo {
    Collider* collider = nullptr;  // an object of one collider
    Rigidbody* body = nullptr;     // a body's object (compound of its solid colliders)
};

// Watches one transform for the physics components on its object.
struct PhysicsNode final : TransformWatcher {
    Transform* transform = nullptr;
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    PendingQueue<PhysicsNode>::Slot slot;
    bool moved = false;  // moved by someone else than the physics: a body there follows it

    void WorldChanged(Transform& changed) override;
};

struct ColliderProxy {
    PhysicsNode* node = nullptr;
    ShapeDesc desc;                 // as the shape was built
    Vector3 scale = Vector3::One(); // lossy scale the shape was built for
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> meshPlanes;   // small meshes: per triangle its plane and bounding sphere (8 floats)
    std::unique_ptr<btCollisionObject> object;  // its own object, when not a part of a body
    ObjectInfo info;
    Rigidbody* attached = nullptr;
    bool part = false;     // a part of the attached body's compound shape
    int childIndex = -1;   // its index there
    bool placedTrigger = false;
    int layer = 0;         // its object's layer, as placed (a layer change places it again)
    // Scaled dimensions for the queries.
    QueryShape::Kind kind = QueryShape::Kind::Sphere;
    double radius = 0, halfSegment = 0;
    int axis = 1;
    DVec3 halfExtents;
    DVec3 localMin, localMax;  // mesh bounds in its frame
    // A static mesh is built turned as its transform and its object is not turned, so that its
    // bounds in the broad phase are as tight as the mesh: `alignedRotation` is the turn it was
    // built for.
    bool aligned = false;
    Quaternion alignedRotation = Quaternion::Identity();
    double volume = 0;
    int gridId = -1;           // its record in the query grid
    bool inWorld = false;
    bool shapeDirty = true;
    PendingQueue<Collider>::Slot slot;
};

struct BodyProxy {
    PhysicsNode* node = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<Collider*> parts;      // solid colliders in the compound, by child index
    std::vector<Collider*> followers;  // triggers and meshes that move with the body
    Vector3 com = Vector3::Zero();     // centre of mass in the body's frame
    bool direct = false;               // one part at the centre of mass: its shape is the body's
    Vector3 preStepVelocity = Vector3::Zero();
    bool awakeBeforeStep = false;  // a body that falls asleep in a step still moved in it
    bool inWorld = false;
    PendingQueue<Rigidbody>::Slot slot;
    PendingQueue<Rigidbody>::Slot rebuildSlot;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Component side.
    void InitCollider(Collider& c);
    void InitBody(Rigidbody& b);
    void QueueCollider(Collider& c);
    void QueueBody(Rigidbody& b);
    // A dying component leaves at once (no callbacks).
    void RemoveCollider(Collider& c);
    void RemoveBody(Rigidbody& b);
    void NodeChanged(PhysicsNode& n);

    void Sync();
    void Step(float dt);

    // Rigidbody pose and motion (synced first).
    Vector3 BodyPosition(const Rigidbody& b);
    Quaternion BodyRotation(const Rigidbody& b);
    void SetBodyPose(Rigidbody& b, const Vector3* position, const Quaternion* rotation);
    void BodySettingsChanged(Rigidbody& b);
    void WakeBody(Rigidbody& b);

    // Queries.
    bool ShapeOf(const Collider& c, QueryShape& out) const;
    // Objects whose bounds the segment swept by a sphere of `radius` touches.
    void SweepCandidates(Vector3 from, Vector3 to, float radius, std::vector<const btCollisionObject*>& out);
    void BoxCandidates(Vector3 min, Vector3 max, std::vector<const btCollisionObject*>& out);
    // The colliders an object stands for (its own, or a body's parts).
    template <class F>
    void ForEachCollider(const btCollisionObject* o, F&& f) const;

    // Settings.
    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 g);
    bool hitTriggers = true;
    bool hitBackfaces = false;
    bool LayersIgnored(int a, int b) const { return (ignoredLayers[a] >> b) & 1u; }
    void SetLayersIgnored(int a, int b, bool ignore);
    bool PairIgnored(const Collider* a, const Collider* b) const;
    void SetPairIgnored(Collider* a, Collider* b, bool ignore);
    // Whether two colliders may touch at all (same body, layer matrix, ignored pairs).
    bool CollidersInteract(const Collider* a, const Collider* b) const;
    bool ObjectsInteract(const btCollisionObject* a, const btCollisionObject* b) const;

    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static const ColliderProxy& ProxyOf(const Collider& c);
    static Rigidbody* AttachedOf(const Collider& c);
    static Vector3 PreStepVelocity(const Rigidbody& b) { return b.proxy->preStepVelocity; }

    // Pairs of objects whose bounds overlap in the broad phase (for benchmarks).
    int BroadphasePairCount() const { return world->getPairCache()->getNumOverlappingPairs(); }

    // Scratch buffers of the queries (no allocation per query once grown).
    std::vector<const btCollisionObject*> candidates;
    QueryGrid grid;

private:
    PhysicsWorld();

    PhysicsNode* AcquireNode(Transform* t);
    void ReleaseNode(PhysicsNode*& node);
    void MarkPending() { pending = true; }
    void MarkRebuild(Rigidbody& b);

    void RefreshBody(Rigidbody& b);
    void RefreshCollider(Collider& c);
    void RebuildBody(Rigidbody& b);
    void UpdateNode(PhysicsNode& n, bool hierarchyChanged);
    void WakeTouching(const Collider& c);
    void TakeOut(Collider& c, bool dropPairs);
    void Place(Collider& c, Rigidbody* target, bool asPart);
    // `turn`: the rotation a static mesh is built with (null: in its own frame).
    void BuildShape(Collider& c, const ShapeDesc& desc, Vector3 scale, const Quaternion* turn);
    Rigidbody* FindAttached(const Collider& c) const;
    void ApplyBodySettings(Rigidbody& b);
    void PreStep(float dt);
    void WriteBack();
    void RefilterObject(btCollisionObject* o);
    void RefreshGrid(Collider& c);
    void RefreshGridParts(Rigidbody& b);

    // Pose of a collider's shape in the world, and of a body's frame (object pose, no scale).
    static btTransform ShapePose(const Collider& c);
    static btTransform FramePose(const Transform& t);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::unordered_map<Transform*, std::unique_ptr<PhysicsNode>> nodes;
    std::vector<Rigidbody*> bodies;  // in the world, in the order they entered
    PendingQueue<Collider> colliderQueue;
    PendingQueue<Rigidbody> bodyQueue;
    PendingQueue<Rigidbody> rebuildQueue;
    PendingQueue<PhysicsNode> nodeQueue;
    PhysicsNode* writing = nullptr;  // the node the physics is writing (not a move by others)
    bool pending = false;
    bool syncing = false;
    std::uint64_t seenParentChanges = 0;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t ignoredLayers[32] = {};
    std::set<std::pair<InstanceId, InstanceId>> ignoredPairs;  // (lower id, higher id)
    std::unordered_map<InstanceId, std::vector<InstanceId>> ignoredBy;  // collider id -> partner ids

    ContactTracker contacts;
    Subscription stepHook;
};

template <class F>
void PhysicsWorld::ForEachCollider(const btCollisionObject* o, F&& f) const {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return;
    if (info->collider) {
        f(*info->collider);
        return;
    }
    if (info->body) {
        for (Collider* c : info->body->proxy->parts) f(*c);
    }
}

}  // namespace engine::detail
