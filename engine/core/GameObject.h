#pragma once
// A scene object: a transform plus components, a layer, a tag and an active flag. A scene owns
// its root objects; a transform owns its children. Objects are created by `GameObject::Create`
// and freed by `Object::Destroy`/`DestroyImmediate` (or with their scene).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Transform;
class Behaviour;

namespace detail {
// The object that `AddComponent` is building a component for (read by Component's constructor).
GameObject*& ComponentOwnerUnderConstruction();
}  // namespace detail

class GameObject final : public Object {
public:
    static constexpr int LAYER_COUNT = 32;

    // A new active root object in the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // A new object under `parent` (local position, rotation and scale at identity); a null parent
    // makes a root of the active scene.
    static GameObject* Create(std::string name, Transform* parent);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    // The scene the object's root belongs to.
    Scene* scene() const;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activates or deactivates the object; the change reaches the whole subtree, runs Awake on
    // first activation and OnEnable/OnDisable on behaviours whose running state changes, and
    // stops the routines of behaviours that become inactive.
    void SetActive(bool value);

    int Layer() const { return layer; }
    // 0 to 31; anything else is logged and ignored.
    void SetLayer(int value);

    std::string tag = "Untagged";
    bool CompareTag(std::string_view other) const { return tag == other; }

    // Adds a component built from `args`. On an object active in the hierarchy its Awake (and,
    // when enabled, OnEnable) runs inside this call; on an inactive one at its first activation.
    // Null (logged) on an object being destroyed.
    // A type derived from Transform replaces the object's plain transform, keeping its local
    // values, parent and children (handles to the old transform read null); when the transform
    // already is a T it is returned; another specialised transform is refused (logged, null).
    // A type that declares `static constexpr std::string_view SINGLE_INSTANCE = "Name";` is one
    // per object: a second is refused (logged, null).
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // The first component that is a T (also an interface, by dynamic cast); null when none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then each ancestor; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object first, then its descendants depth first in child order; inactive objects (and
    // their subtrees) are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const;

    int ComponentCount() const { return static_cast<int>(components.size()); }
    Component* GetComponentAtIndex(int index) const;

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    explicit GameObject(std::string objectName);

    void Attach(std::unique_ptr<Component> component);
    bool CanReplaceTransform(bool alreadyThatType) const;
    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    void RemoveComponent(Component* component);
    // Brings the cached active-in-hierarchy state in line with the parent and runs the callbacks.
    void RefreshActiveInHierarchy();
    void CollectSubtree(std::vector<GameObject*>& out);
    bool LogIfDestroying(const char* what) const;
    void LogSecondRefused(std::string_view type) const;

    // Hierarchy access for the lookup templates (Transform is incomplete here).
    int ChildObjectCount() const;
    GameObject* ChildObject(int index) const;
    GameObject* ParentObject() const;

    std::vector<std::unique_ptr<Component>> components;  // the transform first
    Transform* transform_ = nullptr;
    Scene* rootScene = nullptr;  // set while the object is a root
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
};

namespace detail {
// Sets the owner for component constructors while `AddComponent` builds one (nests).
class ComponentOwnerScope {
public:
    explicit ComponentOwnerScope(GameObject* owner) : previous(ComponentOwnerUnderConstruction()) {
        ComponentOwnerUnderConstruction() = owner;
    }
    ~ComponentOwnerScope() { ComponentOwnerUnderConstruction() = previous; }
    ComponentOwnerScope(const ComponentOwnerScope&) = delete;
    ComponentOwnerScope& operator=(const ComponentOwnerScope&) = delete;

private:
    GameObject* previous;
};
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "every game object already has its transform");
    if (LogIfDestroying("AddComponent")) return nullptr;
    if constexpr (std::is_base_of_v<Transform, T>) {
        T* existing = dynamic_cast<T*>(transform_);
        if (!CanReplaceTransform(existing != nullptr)) return existing;
        std::unique_ptr<T> replacement;
        {
            detail::ComponentOwnerScope scope(this);
            replacement = std::make_unique<T>(std::forward<Args>(args)...);
        }
        T* raw = replacement.get();
        ReplaceTransform(std::move(replacement));
        return raw;
    } else {
        if constexpr (requires { T::SINGLE_INSTANCE; }) {
            if (GetComponent<T>()) {
                LogSecondRefused(T::SINGLE_INSTANCE);
                return nullptr;
            }
        }
        std::unique_ptr<T> component;
        {
            detail::ComponentOwnerScope scope(this);
            component = std::make_unique<T>(std::forward<Args>(args)...);
        }
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else {
        for (const auto& c : components)
            if (T* found = dynamic_cast<T*>(c.get())) return found;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : components)
        if (T* found = dynamic_cast<T*>(c.get())) result.push_back(found);
    return result;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->activeInHierarchy) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    const int n = ChildObjectCount();
    for (int i = 0; i < n; ++i)
        if (T* found = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components)
        if (T* found = dynamic_cast<T*>(c.get())) result.push_back(found);
    const int n = ChildObjectCount();
    for (int i = 0; i < n; ++i) ChildObject(i)->GetComponentsInChildren<T>(includeInactive, result);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    GetComponentsInChildren<T>(includeInactive, result);
    return result;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Transform.h"
