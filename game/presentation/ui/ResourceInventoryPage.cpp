#include "presentation/ui/ResourceInventoryPage.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(ResourceInventoryPage)
QV_TYPE_FIELDS(ResourceInventoryPoint)
QV_TYPE_FIELDS(ResourceInventoryPagePointer)
