#include "engine/core/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Transform::~Transform() = default;

void Transform::DestroyNow() {
    Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.", this);
}

std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() const {
    return parent ? parent->children : gameObject()->rootScene->roots;
}

std::unique_ptr<GameObject> Transform::DetachFromOwner() {
    auto& list = OwnerList();
    GameObject* go = gameObject();
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (it->get() == go) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (go->IsDestroyed()) {
        Debug::LogError("Cannot change the parent of an object that is being destroyed.", go);
        return;
    }
    if (newParent == parent) return;
    if (newParent) {
        if (newParent->IsChildOf(this)) {
            Debug::LogError("Cannot make an object a child of itself or of one of its descendants.", go);
            return;
        }
        if (newParent->gameObject()->IsDestroyed()) {
            Debug::LogError("Cannot parent an object to an object that is being destroyed.", go);
            return;
        }
    }
    (void)worldPositionStays;

    Scene* scene = go->scene();
    std::unique_ptr<GameObject> owned = DetachFromOwner();
    if (newParent) {
        newParent->children.push_back(std::move(owned));
        parent = newParent;
        go->rootScene = nullptr;
    } else {
        parent = nullptr;
        go->rootScene = scene;
        scene->roots.push_back(std::move(owned));
    }
    go->RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("Transform child out of bounds");
    return children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto& list = OwnerList();
    const GameObject* go = gameObject();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto begin = list.begin();
    if (to < from)
        std::rotate(begin + to, begin + from, begin + from + 1);
    else if (to > from)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(OwnerList().size()) - 1); }

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent) t = t->parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
