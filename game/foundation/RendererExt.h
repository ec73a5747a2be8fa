#pragma once
// Material operations over a group of renderers, so that a model can fade out as a whole: take the
// map of its shared materials, give the renderers one material instance per shared material,
// switch on transparency and drive "_Visibility" on those few instances, then restore the shared
// materials.
//
// An instance is the renderer's own copy (Renderer::material()) of the first renderer of its list,
// owned by that renderer for as long as one of its slots holds it; the instances are handed out as
// weak handles, so they read as null once the shared materials are restored.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <ranges>
#include <type_traits>
#include <vector>

namespace Quorvane::Experimental {

// A shared material and the renderers that use it (as their first material), in the order met.
struct SharedMaterialUse {
    engine::Ref<engine::Material> material;
    std::vector<engine::Ref<engine::Renderer>> renderers;
};

// The shared-material map: one entry per shared material, in the order first met.
using SharedMaterialMap = std::vector<SharedMaterialUse>;

namespace RendererExt {

namespace detail {
template <class T>
engine::Renderer* AsRenderer(T* renderer) {
    return renderer;
}
template <class T>
engine::Renderer* AsRenderer(const engine::Ref<T>& renderer) {
    return renderer.Get();
}
template <class R>
std::vector<engine::Renderer*> ToRenderers(R&& renderers) {
    std::vector<engine::Renderer*> all;
    for (auto&& r : renderers) all.push_back(AsRenderer(r));
    return all;
}
}  // namespace detail

// All renderers (mesh renderers) on the object and its descendants. Throws
// std::invalid_argument("gameObject") for no object.
std::vector<engine::Renderer*> GetRenderersInChildren(const engine::GameObject* gameObject, bool includeInactive);
std::vector<engine::MeshRenderer*> GetMeshRenderersInChildren(const engine::GameObject* gameObject,
                                                              bool includeInactive);

// The shared-material map of the renderers; null renderers and renderers without a shared
// material are left out.
SharedMaterialMap GetSharedMaterials(const std::vector<engine::Renderer*>& renderers);
// Any range of renderer pointers or handles (of Renderer or a derived type).
template <std::ranges::input_range R>
    requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<engine::Renderer*>>)
SharedMaterialMap GetSharedMaterials(R&& renderers) {
    return GetSharedMaterials(detail::ToRenderers(renderers));
}

// For each entry: one instance made from the first renderer of its list that still exists, given as
// shared material to every renderer of the list. Answers the instances, one per entry (entries
// whose material or renderers are gone make none).
std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(
    const SharedMaterialMap& map);
// The same over the renderers' map; with `debugInfo` logs the counts.
std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(
    const std::vector<engine::Renderer*>& renderers, bool debugInfo);
template <std::ranges::input_range R>
    requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<engine::Renderer*>>)
std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(R&& renderers,
                                                                                           bool debugInfo) {
    return ReplaceSharedMaterialsWithSharedInstanceMaterials(detail::ToRenderers(renderers), debugInfo);
}
// The same over the renderers in the object's hierarchy.
std::vector<engine::Ref<engine::Material>> ReplaceSharedMaterialsWithSharedInstanceMaterials(
    const engine::GameObject* gameObject, bool includeInactiveRenderers, bool debugInfo);

// Enables the keyword "TRANSPARENCY" on each instance (last to first; freed ones are skipped).
void EnableTransparencyOnInstanceMaterials(const std::vector<engine::Ref<engine::Material>>& instanceMaterials);
// Sets "_Visibility" to `value` on each instance (last to first; freed ones are skipped).
void SetVisibilityOnInstanceMaterials(const std::vector<engine::Ref<engine::Material>>& instanceMaterials,
                                      float value);

// Gives every renderer of each list (that still exists) its entry's material back as shared material;
// an entry whose material has been freed is left as it is.
void RestoreSharedMaterials(const SharedMaterialMap& map);

}  // namespace RendererExt
}  // namespace Quorvane::Experimental
