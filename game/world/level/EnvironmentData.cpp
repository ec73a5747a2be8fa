/*
 * Names the three members that make up a preset's record and registers the type with them.
 */
#include "world/level/EnvironmentData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto EnvironmentData::Fields() {
    return engine::FieldList(engine::Field("key", &EnvironmentData::key), engine::Field("fog", &EnvironmentData::fog),
                             engine::Field("lighting", &EnvironmentData::lighting));
}

QV_TYPE_FIELDS(EnvironmentData)
