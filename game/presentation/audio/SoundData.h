#pragma once
// The authored sound records: how a source is set up for a sound (AudioSourceData), one sound
// with its clips (SoundData), the sounds of one construction kind (SoundDataSet) and of one
// resource kind (ResourceSound). Clips are named by their sound addresses in documents.

#include "engine/assets/AudioClipCodec.h"
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitterState.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <memory>
#include <string>
#include <vector>

struct AudioSourceData {
    float volume = 1;
    float pitch = 1;
    std::string output;    // the sound manager's mixer group to route to ("Sounds", "UI", "Music"); empty: none
    bool isLocal = false;  // true: fully positional; false: flat
    float minDistance = 1;
    float maxDistance = 15;
    float spread = 180;    // degrees
    engine::AudioRolloffMode mode = engine::AudioRolloffMode::Linear;

    static constexpr auto Fields();  // listed in SoundData.cpp
    using FieldsInSource = void;
};

class SoundData : public engine::DataAsset {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    std::vector<Clip> clips;  // every sound that is played has at least one
    AudioSourceData sourceData;
    // Working state of the no-repeat pick.
    std::vector<Clip> clipList;
    Clip clipToPlay;
    Clip lastClip;

    // Appends every clip to clipList.
    void ResetClipList();
    // Draws among clipList but its last entry, takes that clip out, puts the previous pick back at
    // the end and returns the pick: the clip just played cannot come next. None when the list
    // has fewer than two entries to draw from (one clip: that clip).
    Clip GetClip();

    static constexpr auto Fields();  // listed in SoundData.cpp
    using FieldsInSource = void;
};

class SoundDataSet : public engine::DataAsset {
public:
    engine::Ref<SoundData> buildSound;
    engine::Ref<SoundData> unlockSound;
    engine::Ref<SoundData> actionSound;
    engine::Ref<SoundData> deathSound;
    engine::Ref<SoundData> specialSound;
    engine::Ref<SoundData> specialSoundAlt;

    static constexpr auto Fields();  // listed in SoundData.cpp
    using FieldsInSource = void;
};

class ResourceSound : public engine::DataAsset {
public:
    engine::Ref<SoundData> breakSound;
    engine::Ref<SoundData> lastBreakSound;
    engine::Ref<SoundData> gibSound;
    engine::Ref<SoundData> gibStackSound;

    static constexpr auto Fields();  // listed in SoundData.cpp
    using FieldsInSource = void;
};
