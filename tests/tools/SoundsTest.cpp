// Synthesised sounds and music: WAV and OGG Vorbis that the engine decodes back, with the same
// bytes every time.
#include "content/Sounds.h"

#include "engine/assets/OggVorbisDecoder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace content;

namespace {

std::vector<float> Sine(float hz, float seconds, int rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return s;
}

float Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(Sounds, OggVorbisEncodesDeterministicallyAndDecodesBackInTheEngine) {
    const std::vector<float> tone = Sine(440, 2.0f, MUSIC_RATE);
    const std::vector<std::uint8_t> ogg = EncodeOggVorbis(tone, MUSIC_RATE, 0.3f);
    ASSERT_GT(ogg.size(), 1000u);
    EXPECT_EQ(EncodeOggVorbis(tone, MUSIC_RATE, 0.3f), ogg);
    EXPECT_TRUE(engine::IsOggStream(ogg));
    const auto clip = engine::DecodeOggVorbis(ogg, "Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), MUSIC_RATE);
    EXPECT_NEAR(clip->Length(), 2.0f, 0.01f);
    EXPECT_NEAR(Rms(clip->Data()), Rms(tone), 0.03f);
}

TEST(Sounds, ACutOrBittenOggIsLoggedAndGivesNoClipOrAShorterOne) {
    const std::vector<std::uint8_t> ogg = EncodeOggVorbis(Sine(300, 1.0f, MUSIC_RATE), MUSIC_RATE, 0.3f);
    engine::LogCapture log;
    // Only the first page (the identification header): no setup, no sound.
    EXPECT_EQ(engine::DecodeOggVorbis(std::span(ogg).first(58), "Cut"), nullptr);
    EXPECT_TRUE(log.Contains("Audio clip Cut couldn't be read", engine::LogType::Error));
    // Every byte after the headers flipped: whatever decodes is not longer than the sound.
    std::vector<std::uint8_t> bitten = ogg;
    for (std::size_t i = ogg.size() / 2; i < ogg.size(); i += 7) bitten[i] ^= 0xA5;
    const auto clip = engine::DecodeOggVorbis(bitten, "Bitten");
    if (clip) {
        EXPECT_LE(clip->Length(), 1.01f);
    }
    std::vector<std::uint8_t> half(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2));
    const auto shorter = engine::DecodeOggVorbis(half, "Half");
    if (shorter) {
        EXPECT_LT(shorter->Length(), 1.0f);
    }
}

// Music is long: it is decoded when first played, to exactly the samples a decode at load gives.
TEST(Sounds, ALongOggDecodesWhenFirstHeardToTheSameSamples) {
    const float seconds = static_cast<float>(engine::OGG_VORBIS_DEFER_SECONDS) + 0.5f;
    const std::vector<std::uint8_t> ogg = EncodeOggVorbis(Sine(220, seconds, MUSIC_RATE), MUSIC_RATE, 0.3f);
    const auto whole = engine::DecodeOggVorbis(ogg, "Whole");
    const auto deferred = engine::OpenOggVorbis(ogg, "Deferred");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(deferred, nullptr);
    EXPECT_FALSE(deferred->Decoded());
    EXPECT_EQ(deferred->Samples(), whole->Samples());
    EXPECT_EQ(deferred->Channels(), whole->Channels());
    EXPECT_EQ(deferred->Frequency(), whole->Frequency());
    const std::span<const float> samples = deferred->Data();
    EXPECT_TRUE(deferred->Decoded());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), whole->Data().begin(), whole->Data().end()));
    // Short sounds are decoded at once.
    EXPECT_TRUE(engine::OpenOggVorbis(EncodeOggVorbis(Sine(300, 1.0f, MUSIC_RATE), MUSIC_RATE, 0.3f), "Short")->Decoded());
}

// Damage past the headers of a long track shows only when it is first heard: the clip is never
// longer than the sound, and its samples fill exactly its length (silence where the decode stopped).
TEST(Sounds, ALongOggDamagedPastItsHeadersIsNoLongerThanTheSoundAndFillsItsLength) {
    const float seconds = static_cast<float>(engine::OGG_VORBIS_DEFER_SECONDS) + 0.5f;
    std::vector<std::uint8_t> bitten = EncodeOggVorbis(Sine(220, seconds, MUSIC_RATE), MUSIC_RATE, 0.3f);
    for (std::size_t i = bitten.size() / 2; i < bitten.size(); i += 7) bitten[i] ^= 0xA5;
    engine::LogCapture log;
    const auto clip = engine::OpenOggVorbis(bitten, "Bitten");
    if (!clip) {
        EXPECT_TRUE(log.Contains("Audio clip Bitten", engine::LogType::Error));
        return;
    }
    EXPECT_LE(clip->Length(), seconds + 0.01f);
    EXPECT_EQ(clip->Data().size(), static_cast<std::size_t>(clip->Samples()) * static_cast<std::size_t>(clip->Channels()));
}

TEST(Sounds, WavIsPcmThatTheEngineReads) {
    const std::vector<float> tone = Sine(1000, 0.25f, SOUND_RATE);
    const std::vector<std::uint8_t> wav = EncodeWav(tone, SOUND_RATE);
    EXPECT_EQ(wav.size(), 44 + tone.size() * 2);
    const auto clip = engine::AudioClip::FromWavMemory(wav, "Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frequency(), SOUND_RATE);
    EXPECT_EQ(clip->Samples(), static_cast<int>(tone.size()));
    EXPECT_NEAR(Rms(clip->Data()), Rms(tone), 0.001f);
}

}  // namespace
