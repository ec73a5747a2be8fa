#include "world/level/InteractableComingSoon.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(InteractableComingSoon)
