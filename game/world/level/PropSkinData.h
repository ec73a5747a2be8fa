#pragma once
// One environment's look of a prop (a data asset at the address environment key + prop key):
// skin part i dresses prop part i with its mesh and material, where set. A model (or prefab)
// at that address serves as a skin too: its renderers in hierarchy order are the parts, each
// with its mesh and first material.

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

struct PropSkinPart {
    engine::Ref<engine::Mesh> mesh;
    engine::Ref<engine::Material> material;

    static constexpr auto Fields();  // listed in PropSkinData.cpp
    using FieldsInSource = void;
};

class PropSkinData : public engine::DataAsset {
public:
    std::vector<PropSkinPart> parts;
    // A model whose renderers give the parts when none are listed (meshes and materials have no
    // addresses of their own).
    engine::Ref<engine::GameObject> model;

    void OnLoaded() override;

    // The parts of a model or prefab template used as a skin.
    static std::vector<PropSkinPart> PartsOf(const engine::GameObject& model);

    static constexpr auto Fields();  // listed in PropSkinData.cpp
    using FieldsInSource = void;
};
