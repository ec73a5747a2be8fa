#include "world/pawns/NPCBehaviourData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(NPCBehaviourData)
