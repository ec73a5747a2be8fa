#include "world/level/PatternData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(PatternData)
