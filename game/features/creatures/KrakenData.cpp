#include "features/creatures/KrakenData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(KrakenData)
QV_TYPE_FIELDS(KrakenLegData)
