// OGG Vorbis music and long sounds, decoded into clips.
#include "FuzzSupport.h"

#include "engine/assets/OggVorbisDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    (void)engine::DecodeOggVorbis(std::span(data, size), "fuzz");
    return 0;
}
