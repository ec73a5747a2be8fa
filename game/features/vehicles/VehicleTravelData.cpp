/*
 * Lists travelCost as the one field of VehicleTravelData for the type registry.
 */
#include "features/vehicles/VehicleTravelData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto VehicleTravelData::Fields() { return engine::FieldList(engine::Field("travelCost", &VehicleTravelData::travelCost)); }

QV_TYPE_FIELDS(VehicleTravelData)
