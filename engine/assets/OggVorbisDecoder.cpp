#include "engine/assets/OggVorbisDecoder.h"

#include "engine/core/Debug.h"

#include <algorithm>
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

namespace {

// An opened stream: the decoder in its own memory, and the shape of the clip it makes.
struct OpenStream {
    std::unique_ptr<char[]> arena;
    stb_vorbis* vorbis = nullptr;
    int channels = 0;  // of the clip: 1 or 2
    int rate = 0;

    OpenStream() = default;
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;
    ~OpenStream() {
        if (vorbis) stb_vorbis_close(vorbis);
    }
};

// Checks and opens the stream; null with the reason when it cannot be decoded.
const char* Open(std::span<const std::uint8_t> bytes, OpenStream& stream) {
    if (!IsOggStream(bytes)) return "not an Ogg stream";
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return "the data is too large";
    if (const char* fault = HeaderFault(bytes)) return fault;
    // The decoder takes all its memory from one buffer of ours, so what a damaged stream asks for
    // is bounded and nothing it leaves behind on a failed open is lost. A stream whose setup does
    // not fit is tried again with a larger buffer, up to the limit.
    int error = VORBIS_outofmem;
    for (std::size_t size = OGG_ARENA_START; !stream.vorbis && error == VORBIS_outofmem && size <= OGG_ARENA_LIMIT;
         size *= 4) {
        stream.arena = std::make_unique_for_overwrite<char[]>(size);
        const stb_vorbis_alloc alloc{stream.arena.get(), static_cast<int>(size)};
        error = 0;
        stream.vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
    }
    if (!stream.vorbis && error == VORBIS_outofmem) return "the Ogg Vorbis stream needs more decoder memory than allowed";
    if (!stream.vorbis) return "the Ogg Vorbis stream is damaged or unsupported";
    const stb_vorbis_info info = stb_vorbis_get_info(stream.vorbis);
    if (info.channels < 1 || info.sample_rate < 1 || info.sample_rate > 384000)
        return "the Ogg Vorbis stream has no usable channels or rate";
    stream.channels = info.channels == 1 ? 1 : 2;
    stream.rate = static_cast<int>(info.sample_rate);
    return nullptr;
}

// Decodes the opened stream whole; empty (logged) when it holds no samples or is too long. Room
// for `expectedFrames` (the length its last page gives, within the longest allowed) is made first.
std::vector<float> DecodeAll(OpenStream& stream, const std::string& name, std::size_t expectedFrames) {
    const std::size_t maxFrames = static_cast<std::size_t>(stream.rate) * OGG_VORBIS_MAX_SECONDS;
    std::vector<float> samples;
    samples.reserve(std::min(expectedFrames, maxFrames) * static_cast<std::size_t>(stream.channels));
    std::vector<float> chunk(4096 * static_cast<std::size_t>(stream.channels));
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(stream.vorbis, stream.channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * stream.channels);
        if (samples.size() / static_cast<std::size_t>(stream.channels) > maxFrames) {
            Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", name,
                                  "the Ogg Vorbis stream is longer than the longest sound allowed");
            return {};
        }
    }
    const int lastError = stb_vorbis_get_error(stream.vorbis);
    if (samples.empty()) {
        Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", name, "the Ogg Vorbis stream holds no samples");
        return {};
    }
    if (lastError != VORBIS__no_error && lastError != VORBIS_need_more_data)
        Debug::LogWarningFormat("Audio clip {0}: the Ogg Vorbis stream ends damaged; the sound is cut there", name);
    return samples;
}

// The stream's length in sample frames as its last page gives it; 0 when unknown.
std::uint64_t StreamFrames(OpenStream& stream) {
    const unsigned int length = stb_vorbis_stream_length_in_samples(stream.vorbis);
    return length == 0xffffffffu ? 0 : length;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name) {
    OpenStream stream;
    if (const char* fault = Open(bytes, stream)) {
        Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", name, fault);
        return nullptr;
    }
    std::vector<float> samples = DecodeAll(stream, name, StreamFrames(stream));
    if (samples.empty()) return nullptr;
    return AudioClip::FromSamples(std::move(name), stream.channels, stream.rate, std::move(samples));
}

std::shared_ptr<AudioClip> OpenOggVorbis(std::span<const std::uint8_t> bytes, std::string name) {
    std::uint64_t frames = 0;
    int channels = 0;
    int rate = 0;
    {
        OpenStream stream;
        if (const char* fault = Open(bytes, stream)) {
            Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", name, fault);
            return nullptr;
        }
        frames = StreamFrames(stream);
        channels = stream.channels;
        rate = stream.rate;
    }
    const std::uint64_t longest = static_cast<std::uint64_t>(rate) * OGG_VORBIS_MAX_SECONDS;
    if (frames < static_cast<std::uint64_t>(rate) * OGG_VORBIS_DEFER_SECONDS || frames > longest)
        return DecodeOggVorbis(bytes, std::move(name));
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.end());
    std::string decoderName = name;
    return AudioClip::Deferred(std::move(name), channels, rate, static_cast<int>(frames),
                               [kept = std::move(kept), decoderName = std::move(decoderName), frames] {
                                   OpenStream stream;
                                   if (const char* fault = Open(kept, stream)) {
                                       Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", decoderName, fault);
                                       return std::vector<float>();
                                   }
                                   return DecodeAll(stream, decoderName, frames);
                               });
}

}  // namespace engine
