/*
 * Ties the sound classes to the names under which the type registry knows them.
 */
#include "presentation/audio/SoundTypes.h"

#include "engine/assets/TypeRegistration.h"
#include "presentation/audio/MovingAudioSource.h"
#include "presentation/audio/MusicData.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundData.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/audio/SoundSourcePooler.h"

void RegisterSoundTypes() {
    using engine::TypeRegistry;
    // The name is a plain string, so the compiler does not connect it to the class: renaming the
    // class leaves the registered name as it was.
    TypeRegistry::Register<SoundManager>("SoundManager");
    TypeRegistry::Register<SoundSourcePooler>("SoundSourcePooler");
    TypeRegistry::Register<MovingAudioSource>("MovingAudioSource");
    TypeRegistry::Register<MusicSystem>("MusicSystem");
    TypeRegistry::Register<SoundData>("SoundData");
    TypeRegistry::Register<SoundDataSet>("SoundDataSet");
    TypeRegistry::Register<ResourceSound>("ResourceSound");
    TypeRegistry::Register<MusicData>("MusicData");
}
