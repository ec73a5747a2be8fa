#pragma once
// The physics world's settings and queries (on Bullet). The world advances once per fixed step,
// after the behaviours' FixedUpdate, by the fixed delta time; at time scale 0 no fixed step runs,
// so nothing moves and no callbacks come. Transform changes reach the world before each step and
// before each query. Bodies resting on a collider wake when it is moved, disabled or removed.
//
// Layers: 32, with a symmetric collision matrix (all pairs collide at first) and per-pair
// ignoring of two colliders. Which pairs touch at all: two solid colliders only when one belongs
// to a dynamic (non-kinematic) rigidbody; a pair with a trigger only when one of the two belongs
// to a rigidbody (kinematic or not). Triggers report, never push.
//
// Callbacks, after the physics step of a fixed update: OnTriggerEnter/Stay/Exit(other collider)
// and OnCollisionEnter/Stay/Exit(collision). Each goes to every behaviour (enabled or not) of the
// collider's object and, when its rigidbody sits on another object, of the rigidbody's object;
// both colliders of the pair get theirs, the one created first first. Enter comes in the first
// step a pair touches (also when a collider is enabled or activated while overlapping), Stay in
// each later step it still touches, Exit in the first step it no longer does. Pairs come in the
// order of their colliders' instance ids.
// Disabling, deactivating or destroying a collider (or its object) sends no Exit: its pairs are
// dropped silently, and enabling it again where it overlaps starts them again with Enter. The
// same holds for changing its trigger flag.
//
// Queries take a layer mask and a trigger policy, and never hit disabled colliders or inactive
// objects. Hits are per collider (its nearest), ordered by distance, then by the collider's
// instance id; buffers keep the first ones in that order. Rays that start inside a collider do
// not hit it. A sphere cast that starts touching or inside a collider reports it with distance
// 0, point (0, 0, 0) and the normal opposite to the cast. Overlaps are ordered by the distance
// from the centre to the collider's surface (0 inside), then by instance id.

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <span>
#include <vector>

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Engine gravity for bodies that use it (default (0, -9.81, 0)).
    static Vector3 Gravity();
    static void SetGravity(Vector3 value);
    // The trigger policy of QueryTriggerInteraction::UseGlobal (default true: triggers are hit).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Whether ray and sphere casts hit mesh triangles from behind (default false).
    static bool QueriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool value);

    // Layers are 0 to 31; others are logged and ignored.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The pair stays ignored for as long as both colliders live.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);

    // Brings the world in line with transform changes now (queries and steps do it themselves).
    static void SyncTransforms();

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction queryTriggerInteraction =
                                                  QueryTriggerInteraction::UseGlobal);
    // Fills `results` with the nearest hits; returns how many.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Fills `results` with the nearest hits (initial overlaps first, at distance 0); returns how many.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction queryTriggerInteraction =
                                      QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere. The pointers are valid for the caller's step.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction queryTriggerInteraction =
                                                    QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction queryTriggerInteraction =
                                         QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
