/*
 * Turns WAV bytes or ready samples into shared clips of interleaved floats. Loading from a file
 * and from memory both run Decode and then FromSamples, which checks the layout and builds the
 * clip. A deferred clip instead fixes its length up front and stores a function, which the first
 * call of Data runs once before publishing the samples through an atomic flag. Input that is
 * refused is logged and gives a null clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// The low byte comes first whatever the host's byte order: bytes 0x44 0xAC give 0xAC44, which is
// 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before shifting, since a byte of 0x80 or more shifted by 24 as
// an int would run into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// Reads the chunks of a RIFF WAVE; every size is checked against the data at hand.
std::optional<std::vector<float>> Decode(std::span<const std::uint8_t> bytes, Format& format, std::string& error) {
    // The length test comes first so that both comparisons stay inside the data. The size stored
    // at offset 4 is not consulted; the walk below goes by the bytes at hand.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    std::span<const std::uint8_t> samples;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t available = bytes.size() - at - 8;
        const std::size_t body = size < available ? size : available;  // a cut-off last chunk keeps what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at chunk + 24, which is the 8-byte chunk header plus these
            // 16 bytes.
            if (body < 16) {
                error = "a format chunk too short";
                return std::nullopt;
            }
            format.tag = U16(chunk + 8);
            format.channels = U16(chunk + 10);
            // Clamping before the cast keeps a huge unsigned rate from turning into a negative
            // int.
            format.frequency = static_cast<int>(std::min<std::uint32_t>(U32(chunk + 12), INT_MAX));
            format.bits = U16(chunk + 22);
            if (format.tag == FORMAT_EXTENSIBLE) {
                if (body < 40) {
                    error = "an extensible format chunk too short";
                    return std::nullopt;
                }
                format.tag = U16(chunk + 8 + 24);  // the first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            // This is a view into the caller's bytes, not a copy, and only the first data chunk
            // counts.
            samples = bytes.subspan(at + 8, body);
            haveData = true;
        }
        // A body of 5 bytes moves on by 8 + 5 + 1 = 14. The pad byte may carry the position one
        // past the end, which the loop condition handles.
        at += 8 + body + (body & 1);  // chunks are padded to even sizes
    }
    // Checked after the walk, so the format chunk may stand before or after the data chunk.
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return std::nullopt;
    }
    if (format.channels != 1 && format.channels != 2) {
        error = "a channel count other than 1 or 2";
        return std::nullopt;
    }
    if (format.frequency <= 0) {
        error = "a sample rate of 0";
        return std::nullopt;
    }
    const bool pcm8 = format.tag == FORMAT_PCM && format.bits == 8;
    const bool pcm16 = format.tag == FORMAT_PCM && format.bits == 16;
    const bool float32 = format.tag == FORMAT_FLOAT && format.bits == 32;
    if (!pcm8 && !pcm16 && !float32) {
        error = "a sample format other than 8-bit or 16-bit PCM or 32-bit float";
        return std::nullopt;
    }
    const std::size_t width = static_cast<std::size_t>(format.bits / 8);
    // Integer division drops a partial sample and then a partial frame: 10 bytes of 16-bit stereo
    // are 5 samples, of which 4 are kept.
    const std::size_t count = samples.size() / width / format.channels * format.channels;
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = samples.data() + i * width;
        if (pcm8) {
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            out[i] = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (pcm16) {
            // The cast to int16 brings the sign back: 0x8000 becomes -32768 and so -1, while 32767
            // ends just below 1.
            out[i] = static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        } else {
            // Copying the bits avoids reading a float through a pointer that may be misaligned.
            // NaN and infinity become silence, so they cannot spread into whatever the sample is
            // mixed with.
            std::uint32_t raw = U32(p);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            out[i] = std::isfinite(v) ? v : 0.0f;
        }
    }
    return out;
}

}  // namespace

// The frame count reads d before data takes it over. Members are initialised in the order the
// class declares them, so frames must stay declared ahead of data.
AudioClip::AudioClip(std::string n, int c, int f, std::vector<float> d)
    : name(std::move(n)), channels(c), frequency(f), frames(static_cast<int>(d.size() / c)), data(std::move(d)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
    // The channel test must come first, as it keeps the division from meeting a zero. The last
    // test makes sure the frame count fits an int.
    if ((channels != 1 && channels != 2) || frequency <= 0 || interleaved.size() / channels > INT_MAX) {
        Debug::LogErrorFormat("Audio clip {0}: needs 1 or 2 channels and a sample rate above 0", name);
        return nullptr;
    }
    interleaved.resize(interleaved.size() / channels * channels);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int channels, int frequency, int frames,
                                               std::function<std::vector<float>()> decode) {
    if (channels < 1 || channels > 2 || frequency <= 0 || frames <= 0 || !decode) {
        Debug::LogErrorFormat("Audio clip {0} couldn't be made: {1} channels at {2} Hz, {3} frames", name, channels,
                              frequency, frames);
        return nullptr;
    }
    // The clip starts with no samples, so the constructor counts 0 frames; the promised length,
    // the function and the flag are all set before anyone else can hold the clip.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency, {}));
    clip->frames = frames;
    clip->decode = std::move(decode);
    clip->decoded = false;
    return clip;
}

std::span<const float> AudioClip::Data() const {
    // Once decoded, a call costs a single atomic load. Threads that arrive during the decoding
    // wait in call_once until the samples are complete. The returned view points into the clip, so
    // the caller must keep the clip alive while using it.
    if (!decoded.load(std::memory_order_acquire)) std::call_once(decoding, [this] { DecodeNow(); });
    return data;
}

bool AudioClip::Decoded() const { return decoded.load(std::memory_order_acquire); }

void AudioClip::DecodeNow() const {
    // Moving the function out of the member frees whatever it captured as soon as this statement
    // ends.
    data = std::exchange(decode, {})();
    data.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    // Set last: the release pairs with the acquire in Data, so a thread that sees true also sees
    // the finished samples.
    decoded.store(true, std::memory_order_release);
}

std::shared_ptr<AudioClip> AudioClip::FromWavMemory(std::span<const std::uint8_t> bytes, std::string name) {
    Format format;
    std::string error;
    auto samples = Decode(bytes, format, error);
    if (!samples) {
        Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", name, error);
        return nullptr;
    }
    return FromSamples(std::move(name), format.channels, format.frequency, std::move(*samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogErrorFormat("Audio clip {0} couldn't be read: no such file", path);
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Format format;
    std::string error;
    auto samples = Decode(bytes, format, error);
    if (!samples) {
        Debug::LogErrorFormat("Audio clip {0} couldn't be read: {1}", path, error);
        return nullptr;
    }
    // The clip is named after the file without its folder and last extension: "sfx/door.wav"
    // becomes "door".
    return FromSamples(std::filesystem::path(path).stem().string(), format.channels, format.frequency,
                       std::move(*samples));
}

}  // namespace engine
