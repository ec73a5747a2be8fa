#pragma once
// The sounds of one character sound set (an authored data asset), kept by the sound manager and
// played by a pawn's sound set: footsteps, swimming, being hurt, dying. Each is a list of clips of
// which the sound manager picks one.

#include "engine/assets/AudioClipCodec.h"
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/io/RecordField.h"
#include "presentation/audio/PawnSoundSet.h"

#include <memory>
#include <vector>

class PawnSound : public engine::DataAsset {
public:
    using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

    PawnSoundSet soundSet = PawnSoundSet::Player;
    Clips footsteps;
    Clips swim;
    Clips hurt;
    Clips death;

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("soundSet", &PawnSound::soundSet), Field("footsteps", &PawnSound::footsteps),
                                 Field("swim", &PawnSound::swim), Field("hurt", &PawnSound::hurt),
                                 Field("death", &PawnSound::death));
    }
};
