/*
 * Queries bring the physics world up to date, collect every accepted collider in one shared list
 * sorted by distance, and then copy out what the caller asked for: the first hit, all of them or
 * as many as fit. Casts and overlaps first try the world's grid and fall back to candidates from
 * Bullet, running the same exact shape test on both paths. The settings are passed on to the
 * physics world after their arguments are checked.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::DVec3;
using detail::PhysicsWorld;
using detail::QueryHit;
using detail::QueryShape;

namespace {

// Casts reach no farther than this (an infinite cast is clipped to it).
constexpr float kMaxCastDistance = 1e6f;

struct Found {
    Collider* collider;
    QueryHit hit;
};

// One list serves all queries to avoid an allocation per call. Its contents last only until the
// next query, so the public functions copy results out before they return.
std::vector<Found>& FoundScratch() {
    static std::vector<Found> found;
    return found;
}

bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Debug::LogErrorFormat("Layer numbers must be between 0 and 31 (got {0}).", layer);
    return false;
}

bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    // An explicit choice in the call wins; the global setting counts only for UseGlobal.
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.hitTriggers);
}

bool Accepts(const Collider& c, int layerMask, bool triggers) {
    // Bit n of the mask stands for layer n. Mask 5 (binary 101) accepts layers 0 and 2 and refuses
    // layer 1. The unsigned cast makes the shift fill with zeros for a negative mask such as -1,
    // which has every layer set.
    if (!((static_cast<unsigned>(layerMask) >> c.gameObject()->Layer()) & 1u)) return false;
    return triggers || !c.IsTrigger();
}

void SortFound(std::vector<Found>& found) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
        // Equal distances are ordered by id, so the result doesn't depend on the order in which
        // colliders were found.
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Every collider hit by the cast (its nearest hit), sorted. Radius 0 casts a ray.
std::vector<Found>& Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    std::vector<Found>& found = FoundScratch();
    found.clear();
    PhysicsWorld& w = PhysicsWorld::Get();
    // Transforms may have changed since the last step or query, and the shapes tested below must
    // match them.
    w.Sync();
    const float len = direction.Magnitude();
    // Written as negated comparisons so that NaN fails as well. A zero or infinite direction or a
    // negative distance finds nothing, while a distance of 0 is allowed.
    if (!(len > 0) || !(maxDistance >= 0) || !std::isfinite(len)) return found;
    // With unit length, hit distances are in world units however long the caller's direction was.
    const Vector3 d = direction / len;
    const float reach = std::min(maxDistance, kMaxCastDistance);
    // A negative radius is treated as 0, which makes the cast a ray.
    const double r = std::max(radius, 0.0f);
    const bool triggers = HitsTriggers(w, q);
    const DVec3 o{origin.x, origin.y, origin.z};
    const DVec3 dd{d.x, d.y, d.z};
    // Shared by the grid and the fallback, so both give the same kind of hit. It adds at most one
    // entry per call.
    auto test = [&](Collider& c, const QueryShape& shape) {
        QueryHit h;
        if (detail::Sweep(shape, o, dd, reach, r, w.hitBackfaces, h)) found.push_back({&c, h});
    };
    const Vector3 end = origin + d * reach;
    const float fr = static_cast<float>(r);
    // The box around the whole swept path. Min and max are needed because the cast can run toward
    // negative axes: from x = 10 to x = 6 with radius 0.5 it spans 5.5 to 10.5.
    const detail::GridBox box{{std::min(origin.x, end.x) - fr, std::min(origin.y, end.y) - fr, std::min(origin.z, end.z) - fr},
                              {std::max(origin.x, end.x) + fr, std::max(origin.y, end.y) + fr, std::max(origin.z, end.z) + fr}};
    // The grid gets the mask and the trigger choice to filter by itself. When it returns false,
    // the fallback has to apply Accepts to each collider.
    if (!w.grid.Query(box, layerMask, triggers, test)) {
        w.SweepCandidates(origin, end, fr, w.candidates);
        // One Bullet object can stand for several colliders, and each is filtered and tested by
        // itself.
        for (const btCollisionObject* obj : w.candidates)
            w.ForEachCollider(obj, [&](Collider& c) {
                QueryShape shape;
                if (Accepts(c, layerMask, triggers) && w.ShapeOf(c, shape)) test(c, shape);
            });
    }
    SortFound(found);
    return found;
}

// The tests work in double precision; the public hit holds floats.
RaycastHit ToHit(const Found& f) {
    RaycastHit h;
    h.collider = Ref<Collider>(f.collider);
    h.point = Vector3{static_cast<float>(f.hit.point.x), static_cast<float>(f.hit.point.y),
                      static_cast<float>(f.hit.point.z)};
    h.normal = Vector3{static_cast<float>(f.hit.normal.x), static_cast<float>(f.hit.normal.y),
                       static_cast<float>(f.hit.normal.z)};
    h.distance = static_cast<float>(f.hit.distance);
    h.triangleIndex = f.hit.triangle;
    return h;
}

// The list is sorted, so when the span is too small the nearest hits are kept. The count returned
// is what was written, not what was found.
int Fill(const std::vector<Found>& found, std::span<RaycastHit> results) {
    const std::size_t n = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = ToHit(found[i]);
    return static_cast<int>(n);
}

// Same course as Cast, with a sphere at rest. The returned list is the shared one, so it replaces
// the result of an earlier query.
std::vector<Found>& Overlap(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Found>& found = FoundScratch();
    found.clear();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    // Refuses negative and NaN radii; radius 0 tests a single point.
    if (!(radius >= 0)) return found;
    const bool triggers = HitsTriggers(w, q);
    const DVec3 c{position.x, position.y, position.z};
    auto test = [&](Collider& col, const QueryShape& shape) {
        double distance;
        if (detail::Overlap(shape, c, radius, distance)) {
            // Only the distance is filled in, for sorting. The overlap functions hand out
            // colliders alone, so point and normal stay unset.
            Found f{&col, {}};
            f.hit.distance = distance;
            found.push_back(f);
        }
    };
    const Vector3 ext{radius, radius, radius};
    const detail::GridBox box{{position.x - radius, position.y - radius, position.z - radius},
                              {position.x + radius, position.y + radius, position.z + radius}};
    if (!w.grid.Query(box, layerMask, triggers, test)) {
        w.BoxCandidates(position - ext, position + ext, w.candidates);
        for (const btCollisionObject* obj : w.candidates)
            w.ForEachCollider(obj, [&](Collider& col) {
                QueryShape shape;
                if (Accepts(col, layerMask, triggers) && w.ShapeOf(col, shape)) test(col, shape);
            });
    }
    SortFound(found);
    return found;
}

}  // namespace

Vector3 Physics::Gravity() { return PhysicsWorld::Get().Gravity(); }
void Physics::SetGravity(Vector3 value) { PhysicsWorld::Get().SetGravity(value); }
bool Physics::QueriesHitTriggers() { return PhysicsWorld::Get().hitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().hitTriggers = value; }
bool Physics::QueriesHitBackfaces() { return PhysicsWorld::Get().hitBackfaces; }
void Physics::SetQueriesHitBackfaces(bool value) { PhysicsWorld::Get().hitBackfaces = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // A bad layer is logged and nothing changes, which keeps numbers outside 0 to 31 away from the
    // layer matrix.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    PhysicsWorld::Get().SetLayersIgnored(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return PhysicsWorld::Get().LayersIgnored(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!collider1 || !collider2 || collider1 == collider2) {
        Debug::LogError("IgnoreCollision needs two different colliders.");
        return;
    }
    PhysicsWorld::Get().SetPairIgnored(collider1, collider2, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
    // Unlike the setter, this answers false for null without logging.
    if (!collider1 || !collider2) return false;
    return PhysicsWorld::Get().PairIgnored(collider1, collider2);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // Runs the full cast, including the sort, and only asks whether anything was found.
    return !Cast(origin, direction, 0, maxDistance, layerMask, q).empty();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    const auto& found = Cast(origin, direction, 0, maxDistance, layerMask, q);
    // On a miss `hitInfo` keeps what the caller had in it.
    if (found.empty()) return false;
    hitInfo = ToHit(found.front());
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    const auto& found = Cast(origin, direction, 0, maxDistance, layerMask, q);
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const Found& f : found) hits.push_back(ToHit(f));
    return hits;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    // An empty span gives 0 even when the ray hits something.
    return Fill(Cast(origin, direction, 0, maxDistance, layerMask, q), results);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    // The same cast as a ray's, with the radius passed on; a radius of 0 gives the same hits as
    // Raycast.
    const auto& found = Cast(origin, direction, radius, maxDistance, layerMask, q);
    if (found.empty()) return false;
    hitInfo = ToHit(found.front());
    return true;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Fill(Cast(origin, direction, radius, maxDistance, layerMask, q), results);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    // Ordered by the distance the overlap test reports, then by id.
    const auto& found = Overlap(position, radius, layerMask, q);
    std::vector<Collider*> result;
    result.reserve(found.size());
    for (const Found& f : found) result.push_back(f.collider);
    return result;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction q) {
    const auto& found = Overlap(position, radius, layerMask, q);
    // Colliders beyond the span's size are dropped from the far end, so a return equal to that
    // size can mean there were more.
    const std::size_t n = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = found[i].collider;
    return static_cast<int>(n);
}

}  // namespace engine
