/*
 * Checks how audio clips are made: from WAV bytes in memory, from a WAV file, from plain samples
 * and from a decoder that runs later. The helpers build the WAV input byte by byte, so a table row
 * can vary the format, the rate or the declared data size. Clips that load are compared sample by
 * sample with the expected floats. Input that is refused has to give a null clip, and the tests
 * look in the captured log for the reason.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Debug.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

// Low byte first, as RIFF stores numbers: 0x1234 is written as 0x34, 0x12. Bits above the lowest
// 16 are dropped.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
// The low half goes first, which makes all four bytes little-endian: 40 is written as 40, 0, 0, 0.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// The tag must have four characters, as the loop doesn't look for the terminator.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A RIFF WAVE with a format chunk (extensible when asked), an odd-sized chunk to skip, and data.
std::vector<std::uint8_t> Wav(unsigned tag, unsigned channels, unsigned rate, unsigned bits,
                              const std::vector<std::uint8_t>& samples, bool extensible = false,
                              std::optional<std::uint32_t> declaredDataSize = std::nullopt) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size stays 0, yet these clips have to load, so the loader can't rely on this field
    // to find the end.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // 40 is the plain 16 bytes plus the 24 of the extensible block below: 2 + 2 + 4 + 2 + 14.
    Put32(b, extensible ? 40 : 16);
    Put16(b, extensible ? 0xFFFE : tag);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second: 16-bit stereo at 44100 Hz gives 176400.
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    if (extensible) {
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 0);
        Put16(b, tag);  // the sub-format GUID starts with the format tag
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    PutTag(b, "LIST");
    // The size leaves out the pad byte. A reader that moves on by only 3 bytes lands on the
    // padding and misses the data tag.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to an even size
    PutTag(b, "data");
    // The declared size may claim more than is there: the cut-off case says 1000 and brings 2
    // bytes.
    Put32(b, declaredDataSize.value_or(static_cast<std::uint32_t>(samples.size())));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> b;
    for (float v : values) {
        std::uint32_t raw;
        // Copies the bits as they are, so Put32 writes the float's own 32-bit pattern and no value
        // is rounded.
        std::memcpy(&raw, &v, 4);
        Put32(b, raw);
    }
    return b;
}

}  // namespace

// 8-bit samples are unsigned around 128, so 0 gives -1 and 64 gives (64 - 128) / 128 = -0.5.
// 16-bit samples are signed and divided by 32768: the bytes 0x00, 0x40 are 16384, or 0.5. In the
// partial frame case, 5 bytes at 4 bytes a frame leave one whole frame.
TEST(AudioClip, ReadsPcmAndFloatWavInMonoAndStereo) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int channels;
        int frames;
        std::vector<float> data;
    } cases[] = {
        {"8-bit mono", Wav(1, 1, 8000, 8, {0, 128, 255, 64}), 1, 4, {-1.0f, 0.0f, 127 / 128.0f, -0.5f}},
        {"16-bit stereo", Wav(1, 2, 44100, 16, {0x00, 0x80, 0xff, 0x7f, 0x00, 0x40, 0x00, 0x00}), 2, 2,
         {-1.0f, 32767 / 32768.0f, 0.5f, 0.0f}},
        {"float mono", Wav(3, 1, 48000, 32, Floats({0.25f, -0.75f})), 1, 2, {0.25f, -0.75f}},
        {"extensible 16-bit", Wav(1, 1, 22050, 16, {0x00, 0x40}, true), 1, 1, {0.5f}},
        {"extensible float", Wav(3, 2, 48000, 32, Floats({0.1f, 0.2f}), true), 2, 1, {0.1f, 0.2f}},
        {"partial frame dropped", Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0x40, 0x00}), 2, 1, {0.5f, 0.5f}},
        {"cut-off data keeps what is there", Wav(1, 1, 8000, 16, {0x00, 0x40}, false, 1000), 1, 1, {0.5f}},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::FromWavMemory(c.bytes, c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->Samples(), c.frames) << c.name;
        // Has to stop the test on a mismatch, because the loop below indexes the clip by the
        // expected size.
        ASSERT_EQ(clip->Data().size(), c.data.size()) << c.name;
        for (std::size_t i = 0; i < c.data.size(); ++i) EXPECT_FLOAT_EQ(clip->Data()[i], c.data[i]) << c.name << i;
    }
}

TEST(AudioClip, LengthIsFramesOverFrequencyAndFilesAreNamedByTheirStem) {
    std::vector<std::uint8_t> samples(2 * 2 * 22050, 0);  // half a second of 16-bit stereo at 44.1 kHz
    testing_support::TempFolder folder;
    const std::string path = folder.File("Click_01.wav");
    auto bytes = Wav(1, 2, 44100, 16, samples);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // LoadWav opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto clip = AudioClip::LoadWav(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Click_01");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Frequency(), 44100);
}

TEST(AudioClip, RefusesWhatItCannotPlayWithALoggedError) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE"},
        {"24-bit", Wav(1, 1, 8000, 24, {0, 0, 0}), "sample format"},
        {"64-bit float", Wav(3, 1, 8000, 64, {0, 0, 0, 0, 0, 0, 0, 0}), "sample format"},
        {"three channels", Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "channel count"},
        {"rate 0", Wav(1, 1, 0, 16, {0, 0}), "sample rate"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message from an earlier row can't satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromWavMemory(c.bytes, c.name)) << c.name;
        EXPECT_TRUE(log.Contains(c.reason, LogType::Error)) << c.name;
    }
    LogCapture log;
    auto noData = Wav(1, 1, 8000, 16, {});
    // With no samples, the last 8 bytes are the data tag and its size, so the file now ends after
    // the LIST chunk.
    noData.resize(noData.size() - 8);  // drop the data chunk's header
    EXPECT_FALSE(AudioClip::FromWavMemory(noData, "no data"));
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/x.wav"));
    // Samples handed over directly meet the same limits as a WAV: three channels and a rate of 0
    // are refused.
    EXPECT_FALSE(AudioClip::FromSamples("bad", 3, 48000, {0, 0, 0}));
    EXPECT_FALSE(AudioClip::FromSamples("bad", 1, 0, {0}));
    EXPECT_TRUE(log.Contains("no data chunk", LogType::Error));
}

// A deferred clip knows its length at once and decodes once, when its samples are first asked
// for (from any thread); its samples always fill exactly its length.
TEST(AudioClip, ADeferredClipDecodesOnceWhenAskedAndFillsItsLength) {
    // Each clip declares 4 frames, so mono rows expect 4 samples and stereo rows 8. Missing
    // samples become silence and surplus ones are cut.
    const struct {
        const char* name;
        int channels;
        std::vector<float> decoded;
        std::vector<float> expected;
    } cases[] = {
        {"exact", 1, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"cut short", 2, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0}},
        {"too long", 1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"nothing", 2, {}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Atomic because either thread may be the one that runs the decoder.
        std::atomic<int> decodes = 0;
        auto clip = AudioClip::Deferred(c.name, c.channels, 8000, 4, [&] {
            ++decodes;
            return c.decoded;
        });
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Samples(), 4);
        EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000);
        // Asking for the frame count and the length must not have started the decoder.
        EXPECT_FALSE(clip->Decoded());
        std::vector<float> seen[2];
        // Both threads ask for the samples with no order between them. Each writes its own element
        // of seen, so the test itself needs no lock.
        std::thread other([&] {
            const auto data = clip->Data();
            seen[1].assign(data.begin(), data.end());
        });
        const auto data = clip->Data();
        seen[0].assign(data.begin(), data.end());
        // Joined before the checks, as they read what the other thread wrote.
        other.join();
        EXPECT_EQ(decodes.load(), 1);
        EXPECT_TRUE(clip->Decoded());
        EXPECT_EQ(seen[0], c.expected);
        EXPECT_EQ(seen[1], c.expected);
    }
    LogCapture log;
    EXPECT_FALSE(AudioClip::Deferred("no frames", 1, 8000, 0, [] { return std::vector<float>(); }));
    EXPECT_FALSE(AudioClip::Deferred("no decoder", 1, 8000, 4, {}));
    EXPECT_TRUE(log.Contains("Audio clip no frames couldn't be made", LogType::Error));
}
