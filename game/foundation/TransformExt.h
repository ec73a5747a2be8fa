#pragma once
// Operations on transforms: random and typed look-ups, searches by name, destroying children,
// unscaled point conversions, ancestry tests, hierarchy paths and placing an object by one of its
// descendants (a pivot). A null transform or pivot where one is needed throws
// std::invalid_argument naming the argument.

#include "foundation/LazySequence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace TransformExt {

// The child at an index drawn with Random::Range(0, child count) (1 draw, also without
// children, which give null).
engine::Transform* GetRandomChild(const engine::Transform* transform);

// The first component of type T on the transform's object (when `includeSelf`) or its parent,
// then each further ancestor; null when none.
template <class T>
T* FindUpOfType(const engine::Transform* transform, bool includeSelf) {
    if (!transform) return nullptr;
    for (const engine::Transform* t = includeSelf ? transform : transform->Parent(); t; t = t->Parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

// Appends to `result` the first component of type T of every object from `rootTr` down, parents
// before children, skipping objects on layer 1 (not their children) and the whole subtree of
// `parentToIgnore` (null ignores nothing). A null or destroyed transform adds nothing.
template <class T>
void GetComponentsInChildrenIgnoring(const engine::Transform* rootTr, const engine::Transform* parentToIgnore,
                                     std::vector<T*>& result) {
    if (!rootTr || rootTr->IsDestroyed() || rootTr == parentToIgnore) return;
    const engine::GameObject* object = rootTr->gameObject();
    if (object->Layer() != 1)
        if (T* found = object->GetComponent<T>()) result.push_back(found);
    for (int i = 0; i < rootTr->ChildCount(); ++i)
        GetComponentsInChildrenIgnoring<T>(rootTr->GetChild(i), parentToIgnore, result);
}
template <class T>
std::vector<T*> GetComponentsInChildrenIgnoring(const engine::Transform* rootTr,
                                                const engine::Transform* parentToIgnore) {
    std::vector<T*> result;
    GetComponentsInChildrenIgnoring<T>(rootTr, parentToIgnore, result);
    return result;
}

// Breadth first over `parent` and all its descendants (`parent` first); null when none is named
// exactly `name`.
engine::Transform* FindDeepBreadthFirst(engine::Transform* parent, std::string_view name);
// Depth first over the descendants (not `parent`): each child, then its subtree, in order.
engine::Transform* FindDeepDepthFirst(const engine::Transform* parent, std::string_view name);

// Destroys every child's object, last child first: at once with `immediate`, else at the end of
// the frame.
void DestroyChildren(const engine::Transform* transform, bool immediate);

// World point of a local point with the transform's position and rotation, at scale one.
engine::Vector3 TransformPointUnscaled(const engine::Transform* transform, engine::Vector3 position);
// Local point, at scale one, of a world point.
engine::Vector3 InverseTransformPointUnscaled(const engine::Transform* transform, engine::Vector3 position);

// Whether `parent` is an ancestor of `transform` at most max(maxDepth, 1) levels up; any number
// of levels for a negative `maxDepth`.
bool IsDeepChildOf(const engine::Transform* transform, const engine::Transform* parent, int maxDepth);

// The names from the root down to the transform, joined by "/".
std::string GetHierarchyPath(const engine::Transform* transform);

// The direct children in order, enumerated lazily (an enumeration ends early when the transform
// is destroyed).
LazySequence<engine::Transform*> GetChildrenEnumerator(engine::Transform* transform);

// The local rotation that gives `worldRotation`.
engine::Quaternion InverseTransformRotation(const engine::Transform* transform, engine::Quaternion worldRotation);

// Turns and moves `transform` so that `pivot` (normally a descendant) ends at `worldPosition`
// with world rotation `rotation`.
void SetPositionAndRotationByPivot(engine::Transform* transform, const engine::Transform* pivot,
                                   engine::Vector3 worldPosition, engine::Quaternion rotation);
void SetPositionAndRotationByPivot(engine::Transform* transform, const engine::Transform* pivot,
                                   engine::Vector3 worldPosition, engine::Vector3 eulerAngles);
// Moves `transform` by (worldPosition - pivot position).
void SetPositionByPivot(engine::Transform* transform, const engine::Transform* pivot, engine::Vector3 worldPosition);
// Turns `transform` so that `pivot` ends with world rotation `rotation`, keeping the pivot's
// world position.
void SetRotationByPivot(engine::Transform* transform, const engine::Transform* pivot, engine::Quaternion rotation);
void SetRotationByPivot(engine::Transform* transform, const engine::Transform* pivot, engine::Vector3 eulerAngles);

}  // namespace TransformExt
