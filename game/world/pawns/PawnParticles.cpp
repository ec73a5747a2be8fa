#include "world/pawns/PawnParticles.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(PawnParticles)
