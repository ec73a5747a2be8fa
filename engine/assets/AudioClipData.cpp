#include "engine/assets/AudioClipData.h"

#include "engine/assets/OggVorbisDecoder.h"

#include <cstring>

namespace engine {

AudioClipData::AudioClipData(std::string clipName, std::vector<std::uint8_t> data)
    : Object(std::move(clipName)), bytes(std::move(data)) {}

std::unique_ptr<AudioClipData> AudioClipData::FromWav(std::vector<std::uint8_t> data, std::string name, std::string& error) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    return std::make_unique<AudioClipData>(std::move(name), std::move(data));
}

}  // namespace engine

namespace engine {

std::unique_ptr<AudioClipData> AudioClipData::FromBytes(std::vector<std::uint8_t> data, std::string name, std::string& error) {
    if (IsOggStream(data)) return std::make_unique<AudioClipData>(std::move(name), std::move(data));
    if (auto wav = FromWav(std::move(data), std::move(name), error)) return wav;
    error = "neither a RIFF WAVE file nor an Ogg stream";
    return nullptr;
}

bool AudioClipData::IsOggVorbis() const { return IsOggStream(bytes); }

}  // namespace engine
