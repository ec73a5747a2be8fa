#pragma once
// The pool of positional audio sources: every MovingAudioSource among this object's children
// (inactive ones too). Sounds without a dedicated source take the first free one; a busy pool
// drops the sound.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "presentation/audio/MovingAudioSource.h"

#include <string>
#include <vector>

class SoundSourcePooler : public engine::Behaviour {
public:
    int poolSize = 0;           // authored, only reported
    std::string defaultOutput;  // authored, not read
    std::vector<engine::Ref<MovingAudioSource>> sourcePool;

    static SoundSourcePooler* I();

    int Pool() const { return poolSize; }
    std::vector<engine::Ref<MovingAudioSource>>& SourcePool() { return sourcePool; }
    // Every pooled source abandons its host (scene restart).
    void ResetSourcePool();

    static constexpr auto Fields();  // listed in SoundSourcePooler.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
};
