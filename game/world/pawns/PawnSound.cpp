/*
 * Lists the authored fields of PawnSound, its set and its four sounds, and hands that list to the
 * type system.
 */
#include "world/pawns/PawnSound.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto PawnSound::Fields() {
    using engine::Field;
    return engine::FieldList(Field("soundSet", &PawnSound::soundSet), Field("footsteps", &PawnSound::footsteps),
                             Field("swim", &PawnSound::swim), Field("hurt", &PawnSound::hurt),
                             Field("death", &PawnSound::death));
}

QV_TYPE_FIELDS(PawnSound)
