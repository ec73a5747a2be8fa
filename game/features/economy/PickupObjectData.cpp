/*
 * Fills a stack for either a tool or a resource, leaving the other reference null.
 */
#include "features/economy/PickupObjectData.h"

#include "features/economy/PickupObject.h"

namespace {

// Null data, a missing pickup or one without the component all give a null template; the stack is
// still built with its amount.
PickupObject* TemplateOf(engine::GameObject* pickup) { return pickup ? pickup->GetComponent<PickupObject>() : nullptr; }

}  // namespace

PickupObjectData::PickupObjectData(::ToolData* toolData, std::vector<engine::Ref<PickupObject>> pickupObjects, int pickupAmount)
    : pickupPrefab(TemplateOf(toolData ? toolData->Pickup() : nullptr)),
      pickupAmount(pickupAmount),
      toolData(toolData),
      pickupObjects(std::move(pickupObjects)) {}

PickupObjectData::PickupObjectData(::ResourceData* resourceData, std::vector<engine::Ref<PickupObject>> pickupObjects, int pickupAmount)
    : pickupPrefab(TemplateOf(resourceData ? resourceData->Pickup() : nullptr)),
      pickupAmount(pickupAmount),
      resourceData(resourceData),
      pickupObjects(std::move(pickupObjects)) {}
