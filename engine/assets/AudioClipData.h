#pragma once
// The bytes of a sound loaded by address: a WAV or OGG Vorbis file as it is on disk, checked only
// for its header (RIFF/WAVE or OggS). AudioClipCache decodes it into the audio layer's clip type
// (WAV through engine::AudioClip, OGG through OggVorbisDecoder.h); the asset system keeps no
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
    // The same for a RIFF WAVE file or an Ogg stream.
    static std::unique_ptr<AudioClipData> FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string& error);

    bool IsOggVorbis() const;

    std::span<const std::uint8_t> Bytes() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
