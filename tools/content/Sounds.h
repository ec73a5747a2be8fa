#pragma once
// Synthesised sounds (WAV, 16-bit mono) and music tracks (OGG Vorbis through libvorbis), each
// made from a short recipe in Sounds.cpp / Music.cpp; adding one is one entry in their tables.
// Everything is computed from fixed seeds, so the same recipe gives the same samples and bytes.

#include "ContentOutput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int SOUND_RATE = 22050;
constexpr int MUSIC_RATE = 32000;

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate);
// Mono samples as an OGG Vorbis stream with a fixed stream serial; empty when encoding fails.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality);

void WriteSounds(ContentOutput& out);
void WriteMusic(ContentOutput& out);

// The sound and music addresses made (for the tests and the README).
std::vector<std::string> SoundAddresses();
std::vector<std::string> MusicAddresses();

}  // namespace content
