#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
void StaticBatching::Combine(GameObject* root) {
    if (!root) return;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (filter && filter->SharedMesh()) r->staticBatched = true;
    }
}

void StaticBatching::Combine(const std::vector<GameObject*>& objects, GameObject*) {
    for (GameObject* go : objects) {
        if (!go) continue;
        for (MeshRenderer* r : go->GetComponents<MeshRenderer>()) {
            const MeshFilter* filter = r->GetComponent<MeshFilter>();
            if (filter && filter->SharedMesh()) r->staticBatched = true;
        }
    }
}

}  // namespace engine
