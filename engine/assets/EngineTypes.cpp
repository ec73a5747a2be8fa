/*
 * Registers the engine's types by calling each subsystem's own registration function in turn.
 */
#include "engine/assets/EngineTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterAnimationTypes();
    RegisterParticleTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
}

}  // namespace engine
