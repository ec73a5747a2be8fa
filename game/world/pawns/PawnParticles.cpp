/*
 * Pairs five field names with the effect lists of PawnParticles, so that the type registry can
 * reach the members by name.
 */
#include "world/pawns/PawnParticles.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto PawnParticles::Fields() {
    using engine::Field;
    using P = PawnParticles;
    return engine::FieldList(Field("spawnEffects", &P::spawnEffects),
                             Field("deathDefaultEffects", &P::deathDefaultEffects),
                             Field("deathSharkEffects", &P::deathSharkEffects), Field("fireEffects", &P::fireEffects),
                             Field("poisonEffects", &P::poisonEffects));
}

QV_TYPE_FIELDS(PawnParticles)
