#pragma once
// The sounds of one character sound set (an authored data asset), kept by the sound manager and
// played by a pawn's sound set: footsteps, swimming, being hurt, dying.

#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "presentation/audio/PawnSoundSet.h"
#include "presentation/audio/SoundData.h"

class PawnSound : public engine::DataAsset {
public:
    PawnSoundSet soundSet = PawnSoundSet::Player;
    engine::Ref<SoundData> footsteps;
    engine::Ref<SoundData> swim;
    engine::Ref<SoundData> hurt;
    engine::Ref<SoundData> death;

    static constexpr auto Fields();  // listed in PawnSound.cpp
    using FieldsInSource = void;
};
