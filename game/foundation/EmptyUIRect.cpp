/*
 * Supplies the registry's field hookup for the invisible touch area.
 */
#include "foundation/EmptyUIRect.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(EmptyUIRect)
