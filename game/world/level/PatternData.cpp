/*
 * Lists the pattern's stored fields and registers the type with that list.
 */
#include "world/level/PatternData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto PatternData::Fields() {
    return engine::FieldList(engine::Field("type", &PatternData::type), engine::Field("weight", &PatternData::weight));
}

QV_TYPE_FIELDS(PatternData)
