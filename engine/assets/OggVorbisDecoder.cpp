#include "engine/assets/OggVorbisDecoder.h"

#include "engine/core/Debug.h"

#include <climits>
#include <memory>
#include <cstring>
#include <utility>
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

namespace {

// The decoder's memory: the first buffer tried, and the largest.
constexpr std::size_t OGG_ARENA_START = 256 * 1024;
constexpr std::size_t OGG_ARENA_LIMIT = 64 * 1024 * 1024;

// The first packets of the stream's first logical bitstream, rebuilt from its pages (at most
// `wanted`). Empty when the pages are cut short or malformed before that.
std::vector<std::vector<std::uint8_t>> FirstPackets(std::span<const std::uint8_t> bytes, std::size_t wanted) {
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint8_t> packet;
    std::size_t at = 0;
    bool haveSerial = false;
    std::uint32_t serial = 0;
    while (packets.size() < wanted) {
        if (bytes.size() - at < 27 || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return {};
        const std::uint8_t* page = bytes.data() + at;
        const std::uint32_t pageSerial = static_cast<std::uint32_t>(page[14]) | static_cast<std::uint32_t>(page[15]) << 8 |
                                         static_cast<std::uint32_t>(page[16]) << 16 | static_cast<std::uint32_t>(page[17]) << 24;
        const std::size_t segments = page[26];
        if (bytes.size() - at - 27 < segments) return {};
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[27 + i];
        const std::size_t dataAt = at + 27 + segments;
        if (bytes.size() - dataAt < body) return {};
        if (!haveSerial) {
            haveSerial = true;
            serial = pageSerial;
        }
        if (pageSerial == serial) {
            std::size_t offset = dataAt;
            for (std::size_t i = 0; i < segments && packets.size() < wanted; ++i) {
                const std::size_t lacing = page[27 + i];
                packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                              bytes.begin() + static_cast<std::ptrdiff_t>(offset + lacing));
                offset += lacing;
                if (lacing < 255) packets.push_back(std::exchange(packet, {}));
            }
        }
        at = dataAt + body;
    }
    return packets;
}

std::uint32_t Read32(const std::vector<std::uint8_t>& packet, std::size_t at) {
    return static_cast<std::uint32_t>(packet[at]) | static_cast<std::uint32_t>(packet[at + 1]) << 8 |
           static_cast<std::uint32_t>(packet[at + 2]) << 16 | static_cast<std::uint32_t>(packet[at + 3]) << 24;
}

// Checks the identification and comment headers, whose lengths and counts the decoder would
// otherwise take as they stand (and allocate by). Null when they hold, else what is wrong.
const char* HeaderFault(std::span<const std::uint8_t> bytes) {
    const auto packets = FirstPackets(bytes, 2);
    if (packets.size() < 2) return "the Vorbis headers are cut short";
    const auto isHeader = [](const std::vector<std::uint8_t>& packet, std::uint8_t type) {
        return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
    };
    if (!isHeader(packets[0], 1) || packets[0].size() < 30) return "the Vorbis identification header is damaged";
    const std::vector<std::uint8_t>& comments = packets[1];
    if (!isHeader(comments, 3)) return "the Vorbis comment header is damaged";
    // Vendor text, then a count of comments, each a length and its text, then the framing bit.
    std::size_t at = 7;
    const auto text = [&]() {
        if (comments.size() - at < 4) return false;
        const std::uint32_t length = Read32(comments, at);
        at += 4;
        if (comments.size() - at < length) return false;
        at += length;
        return true;
    };
    if (!text() || comments.size() - at < 4) return "the Vorbis comment header is damaged";
    const std::uint32_t count = Read32(comments, at);
    at += 4;
    if (count > (comments.size() - at) / 4) return "the Vorbis comment header is damaged";
    for (std::uint32_t i = 0; i < count; ++i)
        if (!text()) return "the Vorbis comment header is damaged";
    if (at >= comments.size() || !(comments[at] & 1)) return "the Vorbis comment header is damaged";
    return nullptr;
}

}  // namespace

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
    if (const char* fault = HeaderFault(bytes)) return fail(fault);
    // The decoder takes all its memory from one buffer of ours, so what a damaged stream asks for
    // is bounded and nothing it leaves behind on a failed open is lost. A stream whose setup does
    // not fit is tried again with a larger buffer, up to the limit.
    std::unique_ptr<char[]> arena;
    stb_vorbis* vorbis = nullptr;
    int error = VORBIS_outofmem;
    for (std::size_t size = OGG_ARENA_START; !vorbis && error == VORBIS_outofmem && size <= OGG_ARENA_LIMIT; size *= 4) {
        arena = std::make_unique_for_overwrite<char[]>(size);
        const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(size)};
        error = 0;
        vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
    }
    if (!vorbis && error == VORBIS_outofmem) return fail("the Ogg Vorbis stream needs more decoder memory than allowed");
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
