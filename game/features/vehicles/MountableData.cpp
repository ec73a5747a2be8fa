#include "features/vehicles/MountableData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(MountableData)
