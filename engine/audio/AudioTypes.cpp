/*
 * Registers the audio source and audio listener components with the type registry under the names
 * given here.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace engine
