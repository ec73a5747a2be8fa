/*
 * Lists the playlist's tracks as a named field and registers the type.
 */
#include "presentation/audio/MusicData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto MusicData::Fields() { return engine::FieldList(engine::Field("tracks", &MusicData::tracks)); }

QV_TYPE_FIELDS(MusicData)
