#include "engine/assets/OggVorbisDecoder.h"

#include "engine/core/Debug.h"

#include <climits>
#include <cstring>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>
#undef L
#undef C
#undef R
#pragma GCC diagnostic pop

namespace engine {

bool IsOggStream(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name) {
    auto fail = [&name](const char* why) -> std::shared_ptr<AudioClip> {
        Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", name, why);
        return nullptr;
    };
    if (!IsOggStream(bytes)) return fail("not an Ogg stream");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("the data is too large");
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) return fail("the Ogg Vorbis stream is damaged or unsupported");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate < 1 || info.sample_rate > 384000) {
        stb_vorbis_close(vorbis);
        return fail("the Ogg Vorbis stream has no usable channels or rate");
    }
    const int channels = info.channels == 1 ? 1 : 2;
    const std::size_t maxFrames = static_cast<std::size_t>(info.sample_rate) * OGG_VORBIS_MAX_SECONDS;
    std::vector<float> samples;
    std::vector<float> chunk(4096 * static_cast<std::size_t>(channels));
    for (;;) {
        const int frames =
            stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
        if (samples.size() / static_cast<std::size_t>(channels) > maxFrames) {
            stb_vorbis_close(vorbis);
            return fail("the Ogg Vorbis stream is longer than the longest sound allowed");
        }
    }
    const int lastError = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    if (samples.empty()) return fail("the Ogg Vorbis stream holds no samples");
    if (lastError != VORBIS__no_error && lastError != VORBIS_need_more_data)
        Debug::LogWarningFormat("Audio clip {0}: the Ogg Vorbis stream ends damaged; the sound is cut there", name);
    return AudioClip::FromSamples(std::move(name), channels, static_cast<int>(info.sample_rate), std::move(samples));
}

}  // namespace engine
