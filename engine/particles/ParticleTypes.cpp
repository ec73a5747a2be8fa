/*
 * Registers the particle system and the trail renderer with the type registry, each under its own
 * class name.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"

namespace engine {

void RegisterParticleTypes() {
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    TypeRegistry::Register<TrailRenderer>("TrailRenderer");
}

}  // namespace engine
