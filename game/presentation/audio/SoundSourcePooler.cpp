#include "presentation/audio/SoundSourcePooler.h"

#include "engine/core/GameObject.h"
#include "foundation/SingleInstance.h"

SoundSourcePooler* SoundSourcePooler::I() { return SingleInstance<SoundSourcePooler>::Get(); }

void SoundSourcePooler::Awake() {
    if (!SingleInstance<SoundSourcePooler>::Claim(this)) return;
}

void SoundSourcePooler::ResetSourcePool() { ++resets; }
