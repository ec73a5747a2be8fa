/*
 * Groups renderers by the shared material they use and swaps in one material copy per group, so
 * that a fade touches a few materials instead of one per renderer. GetSharedMaterials builds the
 * map, the Replace functions turn each entry into an instance, the Enable and Set functions then
 * work on the returned handles, and RestoreSharedMaterials walks the same map to undo the swap.
 * The map has to be taken before the swap, because afterwards the renderers report the instances
 * as their shared materials.
 */
#include "foundation/RendererExt.h"

#include "engine/core/Debug.h"
#include "engine/render/Shader.h"

#include <stdexcept>
#include <unordered_map>

namespace Quorvane::Experimental::RendererExt {
namespace {

constexpr const char* TRANSPARENCY_KEYWORD = "TRANSPARENCY";

// The id is looked up on the first call and kept, so this does not depend on the order in which
// static objects are initialised.
int VisibilityProperty() {
    static const int VISIBILITY_PROPERTY = engine::Shader::PropertyToID("_Visibility");
    return VISIBILITY_PROPERTY;
}

const engine::GameObject& Checked(const engine::GameObject* gameObject) {
    if (!gameObject) throw std::invalid_argument("gameObject");
    return *gameObject;
}

}  // namespace

std::vector<engine::Renderer*> GetRenderersInChildren(const engine::GameObject* gameObject, bool includeInactive) {
    return Checked(gameObject).GetComponentsInChildren<engine::Renderer>(includeInactive);
}

std::vector<engine::MeshRenderer*> GetMeshRenderersInChildren(const engine::GameObject* gameObject,
                                                              bool includeInactive) {
    return Checked(gameObject).GetComponentsInChildren<engine::MeshRenderer>(includeInactive);
}

SharedMaterialMap GetSharedMaterials(const std::vector<engine::Renderer*>& renderers) {
    SharedMaterialMap map;
    // Holds positions in the map rather than pointers to its entries, which would dangle when the
    // vector grows.
    std::unordered_map<const engine::Material*, std::size_t> index;
    for (engine::Renderer* renderer : renderers) {
        if (!renderer) continue;
        engine::Material* shared = renderer->SharedMaterial();
        if (!shared) continue;
        // The current size is the position a new entry would get. Renderers using A, B, A give A
        // position 0 and B position 1; the third finds 0 and joins A's list. A renderer passed
        // twice is listed twice.
        const auto [it, added] = index.try_emplace(shared, map.size());
        if (added) map.push_back({engine::Ref<engine::Material>(shared), {}});
        map[it->second].renderers.emplace_back(renderer);
    }
    return map;
}

std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(
    const SharedMaterialMap& map) {
    std::vector<engine::Ref<engine::Material>> instances;
    instances.reserve(map.size());
    for (const SharedMaterialUse& use : map) {
        if (!use.material) continue;
        engine::Material* instance = nullptr;
        for (const auto& renderer : use.renderers)
            if (renderer) {
                // Only one renderer is asked for its copy, since asking each would make a separate
                // material per renderer. Ten renderers over two shared materials end up with two
                // instances.
                instance = renderer->material();
                break;
            }
        if (!instance) continue;
        for (const auto& renderer : use.renderers)
            if (renderer) renderer->SetSharedMaterial(instance);
        instances.emplace_back(instance);
    }
    return instances;
}

std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(
    const std::vector<engine::Renderer*>& renderers, bool debugInfo) {
    // This map is gone on return, so a caller who means to restore later must take its own with
    // GetSharedMaterials before calling this overload or the one for a game object.
    const SharedMaterialMap map = GetSharedMaterials(renderers);
    auto instances = ReplaceSharedMaterialsWithSharedInstanceMaterials(map);
    if (debugInfo)
        engine::Debug::LogFormat(
            "[ReplaceSharedMaterials] Renderers: {0}. Shared materials: {1}. Created material instances: {2}",
            renderers.size(), map.size(), instances.size());
    return instances;
}

std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(
    const engine::GameObject* gameObject, bool includeInactiveRenderers, bool debugInfo) {
    return ReplaceSharedMaterialsWithSharedInstanceMaterials(GetRenderersInChildren(gameObject, includeInactiveRenderers),
                                                             debugInfo);
}

void EnableTransparencyOnInstanceMaterials(const std::vector<engine::Ref<engine::Material>>& instanceMaterials) {
    for (auto it = instanceMaterials.rbegin(); it != instanceMaterials.rend(); ++it)
        if (engine::Material* m = it->Get()) m->EnableKeyword(TRANSPARENCY_KEYWORD);
}

void SetVisibilityOnInstanceMaterials(const std::vector<engine::Ref<engine::Material>>& instanceMaterials,
                                      float value) {
    // Fetched once ahead of the loop, as the id is the same for all the instances.
    const int id = VisibilityProperty();
    for (auto it = instanceMaterials.rbegin(); it != instanceMaterials.rend(); ++it)
        if (engine::Material* m = it->Get()) m->SetFloat(id, value);
}

void RestoreSharedMaterials(const SharedMaterialMap& map) {
    for (const SharedMaterialUse& use : map) {
        engine::Material* shared = use.material.Get();
        if (!shared) continue;  // a freed material: the instance stays rather than nothing
        for (const auto& renderer : use.renderers)
            if (renderer) renderer->SetSharedMaterial(shared);
    }
}

}  // namespace Quorvane::Experimental::RendererExt
