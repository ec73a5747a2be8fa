#pragma once
// Copies of objects. Instantiating a game object (or a component, which copies its whole object)
// makes a deep copy of its hierarchy: every child, every component with its declared fields (see
// engine/assets/TypeRegistry.h), active flags, layers, tags and local transforms. References
// among the copied fields that point into the copied hierarchy are pointed at the copies; those
// that point outside it stay as they are. The copy's root is named after the original with the
// suffix "(Clone)"; its children keep their names.
//
// The copy is built while inactive and switched to the original's active flag at the end, so
// creation callbacks see every field set: Awake (and OnEnable) run inside the call only when the
// copy ends up active in the hierarchy (otherwise at its first activation), Start before its
// first update. A component whose type is not registered cannot be copied: it is logged and left
// out of the copy.
//
// Placement of the copy's root:
//   Instantiate(original)                               a root of the active scene, at the
//                                                       original's world position and rotation
//   Instantiate(original, parent)                       under `parent` with the original's
//                                                       local position and rotation (a null
//                                                       parent: as Instantiate(original))
//   Instantiate(original, position, rotation, parent)   at that world position and rotation,
//                                                       under `parent` when given
// The copy keeps the original's local scale. A null original is logged and gives null.

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <type_traits>

namespace engine {

class Transform;

namespace detail {

struct Placement {
    Transform* parent = nullptr;
    bool hasPose = false;
    Vector3 position;
    Quaternion rotation;
};

// Copies `original`'s hierarchy; returns the copy of `wanted` (an object or component of that
// hierarchy), or null when it no longer lives after the copy's creation callbacks.
Object* CloneHierarchy(const GameObject* original, const Placement& placement, const Object* wanted);
DataAsset* CloneDataAsset(const DataAsset* original);

}  // namespace detail

GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// A component: copies its object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    detail::Placement placement;
    placement.parent = parent;
    return dynamic_cast<T*>(detail::CloneHierarchy(original ? original->gameObject() : nullptr, placement, original));
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    detail::Placement placement{parent, true, position, rotation};
    return dynamic_cast<T*>(detail::CloneHierarchy(original ? original->gameObject() : nullptr, placement, original));
}

// A data asset: a run-time instance with the original's declared fields.
template <class T>
    requires std::is_base_of_v<DataAsset, T>
T* Instantiate(const T* original) {
    return static_cast<T*>(detail::CloneDataAsset(original));
}

}  // namespace engine
