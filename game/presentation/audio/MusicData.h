#pragma once
// A playlist: music tracks played one after the other.

#include "engine/assets/AudioClipCodec.h"
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/io/RecordField.h"

#include <memory>
#include <vector>

class MusicData : public engine::DataAsset {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> tracks;

    static constexpr auto Fields();  // listed in MusicData.cpp
    using FieldsInSource = void;
};
