// WAV sounds, read into clip data and then into a playable clip.
#include "FuzzSupport.h"

#include "engine/assets/AudioClipData.h"
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string error;
    const auto clip = engine::AudioClipData::FromWav(std::vector<std::uint8_t>(data, data + size), "fuzz", error);
    if (clip) (void)engine::AudioClip::FromWavMemory(clip->Bytes(), clip->name);
    return 0;
}
