#pragma once
// A debug list of resource amounts with two editor commands: add them to the item save, or set
// the listed resources to exactly those amounts.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "features/economy/ResourceType.h"

#include <vector>

class DebugResourceSetter : public engine::DataAsset {
public:
    struct DebugResource {
        ResourceType type = ResourceType::None;
        int amount = 0;
        static constexpr auto Fields();  // listed in DebugResourceSetter.cpp
        using FieldsInSource = void;
    };

    std::vector<DebugResource> resources;

    void AddValues();
    void ResetToValues();

    static constexpr auto Fields();  // listed in DebugResourceSetter.cpp
    using FieldsInSource = void;
};
