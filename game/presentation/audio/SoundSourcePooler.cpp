#include "presentation/audio/SoundSourcePooler.h"

#include "engine/core/GameObject.h"

namespace {
engine::Ref<SoundSourcePooler>& Instance() {
    static engine::Ref<SoundSourcePooler> instance;
    return instance;
}
}  // namespace

SoundSourcePooler* SoundSourcePooler::I() { return Instance().Get(); }

void SoundSourcePooler::Awake() {
    if (SoundSourcePooler* current = I(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
}

void SoundSourcePooler::ResetSourcePool() { ++resets; }
