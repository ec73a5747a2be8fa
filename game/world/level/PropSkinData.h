#pragma once
// One environment's look of a prop (a data asset at the address environment key + prop key):
// skin part i dresses prop part i with its mesh and material, where set.

#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

struct PropSkinPart {
    engine::Ref<engine::Mesh> mesh;
    engine::Ref<engine::Material> material;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("mesh", &PropSkinPart::mesh), engine::Field("material", &PropSkinPart::material));
    }
};

class PropSkinData : public engine::DataAsset {
public:
    std::vector<PropSkinPart> parts;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("parts", &PropSkinData::parts)); }
};
