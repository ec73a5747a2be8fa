/*
 * Lists the raft catalogue entry's fields for the type registry. The list stands before the
 * registration because its return type is deduced from its body.
 */
#include "features/vehicles/MountableData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto MountableData::Fields() {
    using engine::Field;
    using M = MountableData;
    return engine::FieldList(Field("mountableName", &M::mountableName), Field("type", &M::type),
                             Field("mountablePrefab", &M::mountablePrefab), Field("skinPrefab", &M::skinPrefab),
                             Field("visibleLayers", &M::visibleLayers), Field("movementDatas", &M::movementDatas));
}

QV_TYPE_FIELDS(MountableData)
