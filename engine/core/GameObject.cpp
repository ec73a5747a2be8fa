#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <typeinfo>

namespace engine {
namespace {

// The lists of one activity refresh, kept for the next one. A callback may start a refresh inside
// another: each takes its own lists.
struct RefreshLists {
    std::vector<Ref<Component>> affected;
    std::vector<GameObject*> pending;
};

class BorrowedRefreshLists {
public:
    BorrowedRefreshLists() {
        auto& spare = Spare();
        if (spare.empty()) {
            lists = std::make_unique<RefreshLists>();
        } else {
            lists = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~BorrowedRefreshLists() {
        lists->affected.clear();
        lists->pending.clear();
        Spare().push_back(std::move(lists));
    }
    BorrowedRefreshLists(const BorrowedRefreshLists&) = delete;
    BorrowedRefreshLists& operator=(const BorrowedRefreshLists&) = delete;
    RefreshLists* operator->() const { return lists.get(); }

private:
    static std::vector<std::unique_ptr<RefreshLists>>& Spare() {
        static auto* spare = new std::vector<std::unique_ptr<RefreshLists>>();  // outlives every static object
        return *spare;
    }
    std::unique_ptr<RefreshLists> lists;
};

}  // namespace

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {
    detail::ComponentOwnerScope scope(this);
    std::unique_ptr<Transform> t(new Transform());
    transform_ = t.get();
    components.reserve(4);  // the transform and a few components without regrowing
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then the components, last added first (the transform last).
    if (transform_) transform_->children.clear();
    while (!components.empty()) components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    Scene* scene = SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->rootScene = scene;
    raw->activeInHierarchy = true;
    scene->roots.push_back(std::move(go));
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (!parent || parent->gameObject()->IsDestroyed()) {
        GameObject* go = Create(std::move(name));
        if (parent) go->transform_->SetParent(parent, false);  // refused and logged
        return go;
    }
    // Straight under the parent: the same result as a root moved there, without the detour
    // through the scene's roots. Only the plain transform exists yet, so no callback is due.
    SceneManager::GetActiveScene();  // as a root would, makes a scene when there is none
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->activeInHierarchy = parent->gameObject()->activeInHierarchy;
    raw->transform_->parent = parent;
    raw->transform_->MarkDirty();
    parent->children.push_back(std::move(go));
    return raw;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (GameObject* p = root->ParentObject()) root = p;
    return root->rootScene;
}

int GameObject::ChildObjectCount() const { return transform_->ChildCount(); }
GameObject* GameObject::ChildObject(int index) const {
    return transform_->children[static_cast<std::size_t>(index)].get();
}
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->Parent();
    return p ? p->gameObject() : nullptr;
}

Component* GameObject::GetComponentAtIndex(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components[static_cast<std::size_t>(index)].get();
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value >= LAYER_COUNT) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]", this);
        return;
    }
    if (layer == value) return;
    layer = value;
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->LayerChanged();
}

bool GameObject::LogIfDestroying(const char* what) const {
    if (!IsDestroyed()) return false;
    Debug::LogErrorFormat("{0} on the game object '{1}' that is being destroyed.", what, name);
    return true;
}

void GameObject::LogSecondRefused(std::string_view type) const {
    Debug::LogErrorFormat("The game object '{0}' already has a {1}; it cannot take a second.", name, type);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value || IsDestroyed()) return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = ParentObject();
    const bool now = activeSelf && (!p || p->activeInHierarchy);
    if (now == activeInHierarchy) return;

    // First the flags of the whole subtree, then the callbacks: a callback sees the final state.
    // Each component then brings itself in line with whatever the state is when its turn comes.
    BorrowedRefreshLists lists;
    std::vector<Ref<Component>>& affected = lists->affected;
    std::vector<GameObject*>& pending = lists->pending;
    pending.push_back(this);
    while (!pending.empty()) {
        GameObject* go = pending.back();
        pending.pop_back();
        go->activeInHierarchy = now;
        for (auto& c : go->components) affected.emplace_back(c.get());
        const auto& kids = go->transform_->children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if ((*it)->activeSelf) pending.push_back(it->get());
    }
    for (auto& c : affected)
        if (c && !c->IsDestroyed()) c->HierarchyActiveChanged();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    components.push_back(std::move(component));
    if (activeInHierarchy) raw->HierarchyActiveChanged();
}

bool GameObject::CanReplaceTransform(bool alreadyThatType) const {
    if (alreadyThatType) return false;
    if (typeid(*transform_) != typeid(Transform)) {
        Debug::LogError("The game object already has a specialised transform; it cannot take another.", this);
        return false;
    }
    return true;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* next = replacement.get();
    next->localPosition = old->localPosition;
    next->localRotation = old->localRotation;
    next->localScale = old->localScale;
    next->parent = old->parent;
    next->children = std::move(old->children);
    for (auto& child : next->children) child->transform_->parent = next;
    next->watcher = old->watcher;  // a collider watching the object keeps watching it
    old->watcher = nullptr;
    next->MarkDirty();

    std::unique_ptr<Component> retired = std::move(components.front());
    components.front() = std::move(replacement);
    transform_ = next;
    old->BeginDestroying();
    old->MarkDead();
    retired.reset();
    if (activeInHierarchy) next->HierarchyActiveChanged();
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components.begin(), components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components.erase(it);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto& child : transform_->children) child->CollectSubtree(out);
}

void GameObject::DestroyNow() {
    // The subtree is frozen from here on: no parenting, components or destruction of its members.
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    for (GameObject* go : subtree)
        if (go->IsDestroyed()) {
            // A descendant is being destroyed further up the call stack (this is called from its
            // OnDestroy): freeing it now would pull it from under that destruction. Finish later.
            Object::Destroy(this);
            return;
        }
    for (GameObject* go : subtree) {
        go->BeginDestroying();
        for (auto& c : go->components) c->BeginDestroying();
    }
    for (GameObject* go : subtree)
        for (auto& c : go->components) c->DisableBeforeDestroy();
    for (GameObject* go : subtree)
        for (auto& c : go->components) c->RunDestroyCallbacks();

    std::unique_ptr<GameObject> self = transform_->DetachFromOwner();
    for (GameObject* go : subtree) {
        go->MarkDead();
        for (auto& c : go->components) c->MarkDead();
    }
    self.reset();
}

}  // namespace engine
