#pragma once
// The decoded clips of sounds loaded by address, so that documents can name an audio source's
// clip by its address: every document naming the same loaded sound shares one decoded clip, and
// a clip decoded here is written back as its address. The cache holds the clips weakly: a clip
// lives as long as the sources that play it.

#include "engine/assets/AudioClipData.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClipCache {
public:
    // The clip decoded from the sound at `address` (decoded at the first call while an earlier
    // clip of the same data lives on); none when the bytes do not decode (logged by the decoder).
    static std::shared_ptr<const AudioClip> ClipOf(const AudioClipData& data, std::string_view address);
    // The address a clip was decoded from here; empty for a clip made otherwise (or none).
    static std::string AddressOf(const AudioClip* clip);
};

}  // namespace engine
