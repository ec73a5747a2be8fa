/*
 * Moves a pooled audio source between the pooler and a host object. The status set here is what
 * the pool search reads: an attached source is passed over even while silent, until AbandonHost
 * releases it.
 */
#include "presentation/audio/MovingAudioSource.h"

#include "engine/core/Transform.h"
#include "presentation/audio/SoundSourcePooler.h"

engine::AudioSource* MovingAudioSource::Source() {
    // Looked up on first use and then kept.
    if (!source) source = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    return source.Get();
}

void MovingAudioSource::AttachTo(engine::GameObject* host) {
    if (host) {
        transform()->SetParent(host->transform(), false);
        transform()->SetLocalPosition(engine::Vector3::Zero());
    }
    // Set even without a host, which leaves the parent unchanged.
    status = MovingAudioSourceStatus::Attached;
}

void MovingAudioSource::AbandonHost() {
    if (engine::AudioSource* audio = Source()) {
        audio->clip = nullptr;
        audio->loop = false;
    }
    if (SoundSourcePooler* pooler = SoundSourcePooler::I()) transform()->SetParent(pooler->transform(), false);
    status = MovingAudioSourceStatus::Roaming;
}

#include "engine/assets/TypeRegistry.h"

constexpr auto MovingAudioSource::Fields() { return engine::FieldList(engine::Field("source", &MovingAudioSource::source)); }
QV_TYPE_FIELDS(MovingAudioSource)
