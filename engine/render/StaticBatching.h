#pragma once
// Combining static geometry for drawing. For now it keeps the interface only: it marks the mesh
// renderers it would combine (IsPartOfStaticBatch) and leaves their meshes as they are.

#include <vector>

namespace engine {

class GameObject;

class StaticBatching {
public:
    // The mesh renderers with a mesh on the root and its active descendants.
    static void Combine(GameObject* root);
    // The mesh renderers with a mesh on the given objects, combined under `root`.
    static void Combine(const std::vector<GameObject*>& objects, GameObject* root);
};

}  // namespace engine
