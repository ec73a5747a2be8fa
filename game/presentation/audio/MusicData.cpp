#include "presentation/audio/MusicData.h"

#include "engine/assets/TypeRegistry.h"

QV_TYPE_FIELDS(MusicData)
