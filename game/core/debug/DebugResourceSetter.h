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
        static constexpr auto Fields() {
            return engine::FieldList(engine::Field("type", &DebugResource::type), engine::Field("amount", &DebugResource::amount));
        }
    };

    std::vector<DebugResource> resources;

    void AddValues();
    void ResetToValues();

    static constexpr auto Fields() { return engine::FieldList(engine::Field("resources", &DebugResourceSetter::resources)); }
};
