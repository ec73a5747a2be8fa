#pragma once
// Combining static geometry for drawing. Combine merges the meshes of the mesh renderers under a
// root (or on the given objects) into one mesh per material, kept in the root's space (world space
// without a root), and marks the renderers as part of a static batch (IsPartOfStaticBatch): the
// drawing code then draws the batch with one call per material instead of each renderer, and of a
// batch whose renderers are not all drawn (disabled, deactivated, destroyed) only the parts of those
// that are. Moving a batched object afterwards does not move what is drawn. A batch goes with its
// root (or when none of its renderers is left).

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Renderer;
class Transform;

struct StaticBatch {
    struct Part {
        Ref<Renderer> renderer;
        int firstIndex = 0;
        int indexCount = 0;
    };
    Ref<Transform> root;  // null: world space
    bool hasRoot = false;
    Ref<Material> material;
    std::unique_ptr<Mesh> mesh;
    std::vector<Part> parts;
};

class StaticBatching {
public:
    // The mesh renderers with a mesh on the root and its active descendants.
    static void Combine(GameObject* root);
    // The mesh renderers with a mesh on the given objects, combined under `root`.
    static void Combine(const std::vector<GameObject*>& objects, GameObject* root);

    // The batches alive (those whose root went are dropped first).
    static std::vector<std::unique_ptr<StaticBatch>>& Batches();
    // Drops every batch (tests).
    static void Clear();
};

}  // namespace engine
