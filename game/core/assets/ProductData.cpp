#include "core/assets/ProductData.h"

#include "engine/assets/TypeRegistry.h"
#include "features/economy/ArmorData.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ToolData.h"
#include "features/vehicles/MountableData.h"

QV_TYPE_FIELDS(ProductData)
