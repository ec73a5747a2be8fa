#pragma once
// A skybox preset (a data asset) that a level applies through the global shader values: the sky
// texture (the asset data's default texture when it has none) and the two overlay colours.

#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

class SkyboxData : public engine::DataAsset {
public:
    engine::Ref<engine::Texture2D> texture;
    engine::Color overlayStart = engine::Color::White();
    engine::Color overlayEnd = engine::Color::White();

    void Apply() const;
    // Switches the sky off again.
    void Remove() const;

    static constexpr auto Fields();  // listed in SkyboxData.cpp
    using FieldsInSource = void;
};
