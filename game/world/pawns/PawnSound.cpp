#include "world/pawns/PawnSound.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(PawnSound)
