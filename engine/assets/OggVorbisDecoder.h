#pragma once
// Decodes OGG Vorbis data (music and long sounds) into an audio clip, with stb_vorbis. Mono and
// stereo keep their channels; more channels are mixed down to stereo. Damaged or unsupported
// data, or a stream longer than MAX_SECONDS, gives none and a logged error naming the clip.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

constexpr int OGG_VORBIS_MAX_SECONDS = 15 * 60;

// Whether the bytes start as an Ogg stream ("OggS").
bool IsOggStream(std::span<const std::uint8_t> bytes);

std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name);

// Streams of at least this length are decoded when first played (see OpenOggVorbis).
constexpr int OGG_VORBIS_DEFER_SECONDS = 8;

// As DecodeOggVorbis, but a stream of OGG_VORBIS_DEFER_SECONDS or longer gives a deferred clip
// (AudioClip::Deferred): its headers are checked and its length read now, its samples decoded
// when they are first asked for. Damage found then is logged and the rest of the clip is silent.
std::shared_ptr<AudioClip> OpenOggVorbis(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace engine
