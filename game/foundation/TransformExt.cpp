/*
 * Searches, clears, measures and moves transform hierarchies, working from parent and child links
 * and world-space position and rotation. The searches and IsDeepChildOf take null as "not found",
 * while functions that need a transform to work on throw through Require. The pivot functions move
 * a transform so that another one, the pivot, reaches a given pose; they rely on the pivot moving
 * rigidly with the transform, as a descendant does, and they correct the position last because
 * rotating shifts the pivot.
 */
#include "foundation/TransformExt.h"

#include "engine/core/Random.h"

#include <deque>
#include <stdexcept>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace TransformExt {
namespace {

// Returns the pointer it checked, so a call can be used inside an expression. The argument name
// becomes the exception's message.
template <class T>
T* Require(T* object, const char* argument) {
    if (!object) throw std::invalid_argument(argument);
    return object;
}

}  // namespace

Transform* GetRandomChild(const Transform* transform) {
    Require(transform, "transform");
    const int index = engine::Random::Range(0, transform->ChildCount());
    // With no children the count is 0, no index passes this test and the answer is null.
    return index < transform->ChildCount() ? transform->GetChild(index) : nullptr;
}

Transform* FindDeepBreadthFirst(Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    // The parent itself is queued first, so it can be the answer, unlike in the depth-first
    // search. Among several matches the one nearest the parent wins, and within a level the
    // earlier one.
    std::deque<Transform*> queue{parent};
    while (!queue.empty()) {
        Transform* current = queue.front();
        queue.pop_front();
        if (current->gameObject()->name == name) return current;
        for (int i = 0; i < current->ChildCount(); ++i) queue.push_back(current->GetChild(i));
    }
    return nullptr;
}

Transform* FindDeepDepthFirst(const Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Transform* child = parent->GetChild(i);
        // A child is tested before its own descendants, but those come before its next sibling, so
        // a deep match under the first child beats a direct second child.
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindDeepDepthFirst(child, name)) return found;
    }
    return nullptr;
}

void DestroyChildren(const Transform* transform, bool immediate) {
    Require(transform, "transform");
    // Runs from the last child down, so that children removed at once don't shift the indices
    // still to be visited.
    for (int i = transform->ChildCount() - 1; i >= 0; --i) {
        if (i >= transform->ChildCount()) continue;  // a destruction callback removed more children
        engine::GameObject* child = transform->GetChild(i)->gameObject();
        if (immediate) engine::Object::DestroyImmediate(child);
        else engine::Object::Destroy(child);
    }
}

Vector3 TransformPointUnscaled(const Transform* transform, Vector3 position) {
    Require(transform, "transform");
    // Scale is left out: under a parent scaled by 2, the point (0, 0, 1) still lands one unit from
    // the transform's position.
    return transform->Position() + transform->Rotation() * position;
}

Vector3 InverseTransformPointUnscaled(const Transform* transform, Vector3 position) {
    Require(transform, "transform");
    // Undoes TransformPointUnscaled in reverse order: the position is taken off first, then the
    // rotation.
    return Quaternion::Inverse(transform->Rotation()) * (position - transform->Position());
}

bool IsDeepChildOf(const Transform* transform, const Transform* parent, int maxDepth) {
    if (!transform || !parent) return false;
    // A negative maxDepth lifts the limit, 0 and 1 both mean the direct parent only, and 3 means
    // up to three levels.
    const int levels = maxDepth >= 0 ? (maxDepth > 1 ? maxDepth : 1) : -1;
    int level = 0;
    // The walk starts at the parent, so a transform does not count as its own child.
    for (const Transform* t = transform->Parent(); t && (levels < 0 || level < levels); t = t->Parent(), ++level)
        if (t == parent) return true;
    return false;
}

std::string GetHierarchyPath(const Transform* transform) {
    std::vector<const Transform*> chain;
    // Collected from the leaf up and read backwards below; a null transform leaves the chain empty
    // and gives an empty path.
    for (const Transform* t = transform; t; t = t->Parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The second test keeps the separator after a root with an empty name: a child "A" under
        // it gives "/A".
        if (!path.empty() || it != chain.rbegin()) path += '/';
        path += (*it)->gameObject()->name;
    }
    return path;
}

namespace {

// The handle is taken by value, so the suspended walk keeps its own copy. Parent and child count
// are read again at each step, so the walk ends if the parent is destroyed between two steps.
LazySequence<Transform*>::Enumeration WalkChildren(engine::Ref<Transform> parent) {
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
        Transform* child = parent->GetChild(i);
        co_yield child;
    }
}

}  // namespace

LazySequence<Transform*> GetChildrenEnumerator(Transform* transform) {
    return LazySequence<Transform*>([parent = engine::Ref<Transform>(transform)] { return WalkChildren(parent); });
}

Quaternion InverseTransformRotation(const Transform* transform, Quaternion worldRotation) {
    const Transform* parent = Require(transform, "transform")->Parent();
    // World rotation is parent rotation times local rotation, so the parent's inverse on the left
    // leaves the local one. Without a parent the two are the same.
    return parent ? Quaternion::Inverse(parent->Rotation()) * worldRotation : worldRotation;
}

void SetPositionAndRotationByPivot(Transform* transform, const Transform* pivot, Vector3 worldPosition,
                                   Quaternion rotation) {
    Require(transform, "transform");
    Require(pivot, "pivot");
    // The first two factors form the world turn that takes the pivot from its present rotation to
    // the wanted one; applying it to the transform carries the pivot along. This must precede the
    // move, which reads the pivot's new position.
    transform->SetRotation(rotation * Quaternion::Inverse(pivot->Rotation()) * transform->Rotation());
    SetPositionByPivot(transform, pivot, worldPosition);
}

void SetPositionAndRotationByPivot(Transform* transform, const Transform* pivot, Vector3 worldPosition,
                                   Vector3 eulerAngles) {
    SetPositionAndRotationByPivot(transform, pivot, worldPosition, Quaternion::Euler(eulerAngles));
}

void SetPositionByPivot(Transform* transform, const Transform* pivot, Vector3 worldPosition) {
    Require(transform, "transform");
    Require(pivot, "pivot");
    // Shifts the transform by the distance the pivot is off: a pivot at x = 3 wanted at x = 5
    // moves the transform by 2.
    transform->SetPosition(transform->Position() + (worldPosition - pivot->Position()));
}

void SetRotationByPivot(Transform* transform, const Transform* pivot, Quaternion rotation) {
    Require(transform, "transform");
    // Saved before the turn, which swings the pivot around the transform's origin; the last step
    // brings it back here, so the object appears to turn about the pivot.
    const Vector3 before = Require(pivot, "pivot")->Position();
    transform->SetRotation(rotation * Quaternion::Inverse(pivot->Rotation()) * transform->Rotation());
    SetPositionByPivot(transform, pivot, before);
}

void SetRotationByPivot(Transform* transform, const Transform* pivot, Vector3 eulerAngles) {
    SetRotationByPivot(transform, pivot, Quaternion::Euler(eulerAngles));
}

}  // namespace TransformExt
