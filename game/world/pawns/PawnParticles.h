/*
 * Plain data for a skin: PawnSkin picks a list through a getter, tests Enabled and only then hands
 * its Value to EffectManager, so a list that is not enabled shows nothing.
 */
#pragma once
// The effect lists of a skin: spawn, death (default and by the shark), fire and poison.

#include "core/Effect.h"
#include "core/assets/AuthoredValueFields.h"
#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"
#include "foundation/Optional.h"

#include <vector>

class PawnParticles : public engine::Behaviour {
public:
    Optional<std::vector<Effect>> spawnEffects;
    Optional<std::vector<Effect>> deathDefaultEffects;
    Optional<std::vector<Effect>> deathSharkEffects;
    Optional<std::vector<Effect>> fireEffects;
    Optional<std::vector<Effect>> poisonEffects;

    const Optional<std::vector<Effect>>& SpawnEffects() const { return spawnEffects; }
    const Optional<std::vector<Effect>>& DeathDefaultEffects() const { return deathDefaultEffects; }
    const Optional<std::vector<Effect>>& DeathSharkEffects() const { return deathSharkEffects; }
    const Optional<std::vector<Effect>>& FireEffects() const { return fireEffects; }
    const Optional<std::vector<Effect>>& PoisonEffects() const { return poisonEffects; }

    // The return type is deduced, so a call compiles only after the definition has been seen,
    // which keeps its use inside that source.
    static constexpr auto Fields();  // listed in PawnParticles.cpp
    using FieldsInSource = void;
};
