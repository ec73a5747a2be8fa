/*
 * Lists a scene's roots, looks through its whole tree for an object under destruction, and empties
 * the scene; SceneManager asks the second before it does the third.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Defaulted here, where GameObject is complete, as the unique_ptrs in roots need.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> result;
    result.reserve(roots.size());
    for (const auto& go : roots) result.push_back(go.get());
    return result;
}

bool Scene::HasObjectBeingDestroyed() const {
    std::vector<GameObject*> all;
    for (const auto& root : roots) root->CollectSubtree(all);
    for (GameObject* go : all)
        if (go->IsDestroyed()) return true;
    return false;
}

void Scene::DestroyAllObjects() {
    // OnDestroy callbacks may add roots meanwhile: repeat until none is left.
    for (;;) {
        // Collected first, because callbacks may change roots during the destruction.
        std::vector<Ref<GameObject>> batch;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!(*it)->IsDestroyed()) batch.emplace_back(it->get());
        if (batch.empty()) break;
        for (auto& go : batch) Object::DestroyImmediate(go.Get());
    }
}

}  // namespace engine
