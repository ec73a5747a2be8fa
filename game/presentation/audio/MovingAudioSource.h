#pragma once
// One pooled positional source: roaming (free, under the pooler) or attached to a host object.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <cstdint>

enum class MovingAudioSourceStatus : std::int32_t { Roaming = 0, Attached = 1 };

class MovingAudioSource : public engine::Behaviour {
public:
    MovingAudioSourceStatus status = MovingAudioSourceStatus::Roaming;
    engine::Ref<engine::AudioSource> source;  // authored; the source on this object when empty

    engine::AudioSource* Source();
    // Becomes a child of the host at its origin.
    void AttachTo(engine::GameObject* host);
    // Clears the clip and the loop, goes back under the pooler and roams.
    void AbandonHost();

    static constexpr auto Fields();  // listed in MovingAudioSource.cpp
    using FieldsInSource = void;
};
