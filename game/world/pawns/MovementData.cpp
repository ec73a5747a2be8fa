#include "world/pawns/MovementData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(MovementData)
