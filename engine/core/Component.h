#pragma once
// A part of a game object. Components are created only by `GameObject::AddComponent<T>` and
// belong to their object; they reach it by `gameObject()` and its transform by `transform()`.
// A component takes its object's name when it is made.

#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;

    bool CompareTag(std::string_view tag) const;

    // The lookups of the owning object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    // Takes the object that `AddComponent` is building for; throws std::logic_error elsewhere.
    Component();

    void DestroyNow() override;

private:
    friend class GameObject;

    // Engine hooks of a dying component: first it leaves the running state, then it is told it
    // is destroyed. Behaviours run their OnDisable/OnDestroy callbacks here.
    virtual void DisableBeforeDestroy() {}
    virtual void RunDestroyCallbacks() {}
    // Called after the component's object changed its active-in-hierarchy state.
    virtual void HierarchyActiveChanged() {}
    // Called after the component's object moved to another layer.
    virtual void LayerChanged() {}

    GameObject* owner;
};

}  // namespace engine

#include "engine/core/GameObject.h"
