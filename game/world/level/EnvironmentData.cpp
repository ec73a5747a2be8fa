#include "world/level/EnvironmentData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(EnvironmentData)
