#pragma once
// The bytes of a sound loaded by address: a WAV file as it is on disk, checked only for its
// RIFF/WAVE header. The audio layer decodes it into its own clip type
// (engine::AudioClip::FromWavMemory(data->Bytes(), data->name)); the asset system keeps no
// decoded samples.

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClipData : public Object {
public:
    AudioClipData(std::string name, std::vector<std::uint8_t> bytes);

    // None, with the reason in `error`, when the bytes do not start as a RIFF WAVE file.
    static std::unique_ptr<AudioClipData> FromWav(std::vector<std::uint8_t> bytes, std::string name, std::string& error);

    std::span<const std::uint8_t> Bytes() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
