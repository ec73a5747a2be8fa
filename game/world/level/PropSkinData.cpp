/*
 * Turns a skin asset into a list of parts. When the asset has loaded, OnLoaded keeps parts listed
 * by hand, and only an empty list is filled from the model through PartsOf.
 */
#include "world/level/PropSkinData.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

constexpr auto PropSkinPart::Fields() {
    return engine::FieldList(engine::Field("mesh", &PropSkinPart::mesh), engine::Field("material", &PropSkinPart::material));
}

constexpr auto PropSkinData::Fields() {
    return engine::FieldList(engine::Field("parts", &PropSkinData::parts), engine::Field("model", &PropSkinData::model));
}

std::vector<PropSkinPart> PropSkinData::PartsOf(const engine::GameObject& model) {
    std::vector<PropSkinPart> parts;
    for (const engine::MeshRenderer* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A renderer without a mesh filter still adds a part, with no mesh, so later indexes do
        // not shift: if the second of three lacks one, the third stays at index 2.
        PropSkinPart part;
        if (const auto* filter = renderer->GetComponent<engine::MeshFilter>()) part.mesh = filter->SharedMesh();
        part.material = renderer->SharedMaterial();
        parts.push_back(std::move(part));
    }
    return parts;
}

void PropSkinData::OnLoaded() {
    if (parts.empty())
        if (const engine::GameObject* source = model.Get()) parts = PartsOf(*source);
}

QV_TYPE_FIELDS(PropSkinData)
