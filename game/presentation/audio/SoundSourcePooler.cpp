/*
 * Finds the positional sources among this object's children once at start-up, and can later make
 * all of them let go of their hosts.
 */
#include "presentation/audio/SoundSourcePooler.h"

#include "engine/core/GameObject.h"
#include "foundation/SingleInstance.h"

SoundSourcePooler* SoundSourcePooler::I() { return SingleInstance<SoundSourcePooler>::Get(); }

void SoundSourcePooler::Awake() {
    // A failed claim returns before the pool is touched, so that instance collects no sources.
    if (!SingleInstance<SoundSourcePooler>::Claim(this)) return;
    sourcePool.clear();
    for (MovingAudioSource* source : gameObject()->GetComponentsInChildren<MovingAudioSource>(true))
        sourcePool.emplace_back(source);
}

void SoundSourcePooler::ResetSourcePool() {
    for (auto& ref : sourcePool)
        if (MovingAudioSource* source = ref.Get()) source->AbandonHost();
}

#include "engine/assets/TypeRegistry.h"

constexpr auto SoundSourcePooler::Fields() {
    using engine::Field;
    return engine::FieldList(Field("poolSize", &SoundSourcePooler::poolSize),
                             Field("defaultOutput", &SoundSourcePooler::defaultOutput));
}
QV_TYPE_FIELDS(SoundSourcePooler)
