#pragma once
// One stack of a loot pile: the template of its objects, its amount, the resource or tool it
// holds and the objects currently shown for it.

#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ToolData.h"

#include <vector>

class PickupObject;

struct PickupObjectData {
    engine::Ref<PickupObject> pickupPrefab;
    int pickupAmount = 0;
    engine::Ref<::ResourceData> resourceData;  // or null
    engine::Ref<::ToolData> toolData;          // or null
    std::vector<engine::Ref<PickupObject>> pickupObjects;

    PickupObjectData() = default;
    // The template is the data's own pickup.
    PickupObjectData(::ToolData* toolData, std::vector<engine::Ref<PickupObject>> pickupObjects, int pickupAmount);
    PickupObjectData(::ResourceData* resourceData, std::vector<engine::Ref<PickupObject>> pickupObjects, int pickupAmount);

    static constexpr auto Fields() {
        using engine::Field;
        using P = PickupObjectData;
        return engine::FieldList(Field("pickupPrefab", &P::pickupPrefab), Field("pickupAmount", &P::pickupAmount),
                                 Field("resourceData", &P::resourceData), Field("toolData", &P::toolData));
    }
};
