#include "features/vehicles/VehicleTravelData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(VehicleTravelData)
