#pragma once
// An environment preset (an authored data asset), catalogued by key in the asset data: its fog
// and its light. Levels that share an environment also share the prop skins named after its key.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "world/level/FogData.h"
#include "world/level/LightingData.h"

#include <string>

class EnvironmentData : public engine::DataAsset {
public:
    std::string key;
    FogData fog;
    LightingData lighting;

    EnvironmentData() = default;

    const std::string& Key() const { return key; }

    // Render settings' fog, the ambient colours, the world camera's background and the skylight.
    void Apply() const;

    static constexpr auto Fields();  // listed in EnvironmentData.cpp
    using FieldsInSource = void;
};
