#pragma once
// The mechanics of playing a SoundData: on a dedicated source, or on the first free source of the
// pool placed at an object or a point (a busy pool drops the sound silently). The pitch
// deviation is one float draw of the global generator, made before the clip draw; a sound with
// one clip plays it without a draw, else the clip is one integer draw over all clips. Each play
// answers the source it started, or none.

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "presentation/audio/MovingAudioSource.h"
#include "presentation/audio/SoundData.h"

#include <memory>
#include <vector>

namespace Sound {

inline constexpr const char* outOfBoundsText = "tried to play a clip with an invalid index";
inline constexpr const char* missingRefereceText = "has no SoundData assigned";

// Dedicated sources. A missing source logs "Target AudioSource Null"; a missing sound plays
// nothing.
engine::AudioSource* PlaySound(engine::AudioSource* source, const SoundData* sound);
// Volume, output and a pitch drawn in [pitch, pitch + `pitch`] only; the source keeps its own
// positional settings.
engine::AudioSource* PlaySound(engine::AudioSource* source, const SoundData* sound, float pitch);
// Clip `id`, or 0 when `id` is past the last clip.
engine::AudioSource* PlaySound(engine::AudioSource* source, const SoundData* sound, int id);

// Pooled, at an object's world position (the origin when it is gone).
engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, bool timeScaled);
engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, float pitchDeviation, bool timeScaled);
// Clip `id`, or 0 when past the last clip.
engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, float pitchDeviation, int id,
                               bool timeScaled);
// Clip `id`; an `id` past the last clip plays nothing.
engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, int id, bool timeScaled);
// Pooled, at a point.
engine::AudioSource* PlaySound(const SoundData* sound, engine::Vector3 coords, bool timeScaled);
engine::AudioSource* PlaySound(const SoundData* sound, engine::Vector3 coords, float pitchDeviation, bool timeScaled);

// Source set-up from the record: the full form (volume, pitch, output, positional blend,
// roll-off, distances, spread, Doppler 0) and the pitch-only form of the dedicated play.
void SetSourceParams(engine::AudioSource& source, const AudioSourceData& data, float pitch, bool timeScaled);
void SetSourceParamsPitchOnly(engine::AudioSource& source, const AudioSourceData& data, float pitch);

// The audio source of the first free pooled source, or none.
engine::AudioSource* GetNextSource(std::vector<engine::Ref<MovingAudioSource>>& targetList);
// The first free pooled source itself, or none.
MovingAudioSource* GetSource();
engine::Vector3 GetSoundLocation(const engine::GameObject* target);
std::shared_ptr<const engine::AudioClip> GetClipFrom(const SoundData& data);
// `id` when it is at most the last index, else 0.
int CheckClipId(const SoundData& data, int id);
// A pitch drawn in [pitch, pitch + value].
float PitchRandomiser(const SoundData& data, float value);

}  // namespace Sound
