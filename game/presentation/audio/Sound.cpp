/*
 * Plays sound data either on a source the caller supplies or on a free one from the pool. The
 * pooled overloads all go through Pooled, which finds a source, picks pitch and clip, sets the
 * parameters and position and then plays; the dedicated ones do the same without a search or a
 * move. Null comes back when nothing was played, so callers must check the result. Volume, pitch
 * and routing are written before each play, because a source may still carry the values of an
 * earlier sound.
 */
#include "presentation/audio/Sound.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/audio/SoundSourcePooler.h"

namespace Sound {
namespace {

bool Debugging() {
    const SoundManager* manager = SoundManager::I();
    return manager && manager->settings.debugSoundSystem;
}

std::shared_ptr<engine::AudioMixerGroup> OutputOf(const AudioSourceData& data) {
    const SoundManager* manager = SoundManager::I();
    return manager ? manager->settings.Output(data.output) : nullptr;
}

void MissingSound(const engine::GameObject* coords) {
    // Missing sounds are reported only with the debug setting on; without a manager they stay
    // silent.
    if (!Debugging()) return;
    if (coords) engine::Debug::LogError(coords->name + " " + missingRefereceText, coords);
    else engine::Debug::LogError(missingRefereceText);
}

// The clip to play, or none: `id` < 0 draws one; `strict` refuses an id past the last clip.
std::shared_ptr<const engine::AudioClip> Choose(const SoundData& sound, int id, bool strict) {
    // With three clips, id -1 draws one at random and id 1 gives the second. Id 7 gives nothing
    // when `strict` is set and falls back to the first clip otherwise.
    if (id < 0) return GetClipFrom(sound);
    if (strict && id >= static_cast<int>(sound.clips.size())) {
        if (Debugging()) engine::Debug::LogError(sound.name + " " + outOfBoundsText);
        return nullptr;
    }
    const int index = CheckClipId(sound, id);
    // CheckClipId answers 0 even for an empty list, so the index is tested again before use.
    return index < static_cast<int>(sound.clips.size()) ? sound.clips[static_cast<std::size_t>(index)] : nullptr;
}

void Start(engine::AudioSource& source, std::shared_ptr<const engine::AudioClip> clip) {
    if (clip) source.PlayOneShot(std::move(clip));
}

// A pooled play: `pitchDeviation` < 0 plays at the authored pitch without a draw.
engine::AudioSource* Pooled(const SoundData* sound, const engine::GameObject* object, engine::Vector3 point, bool atObject,
                            float pitchDeviation, int id, bool strict, bool timeScaled) {
    if (!sound) {
        MissingSound(atObject ? object : nullptr);
        return nullptr;
    }
    SoundSourcePooler* pooler = SoundSourcePooler::I();
    engine::AudioSource* source = pooler ? GetNextSource(pooler->SourcePool()) : nullptr;
    if (!source) return nullptr;  // a busy pool drops the sound
    const float pitch = pitchDeviation >= 0 ? PitchRandomiser(*sound, pitchDeviation) : sound->sourceData.pitch;
    auto clip = Choose(*sound, id, strict);
    // Leaves before the source is activated or changed, so a sound without a clip does not disturb
    // the pool.
    if (!clip) return nullptr;
    if (!source->gameObject()->ActiveSelf()) source->gameObject()->SetActive(true);
    SetSourceParams(*source, sound->sourceData, pitch, timeScaled);
    // The position is taken once at the start; the source does not follow the object afterwards.
    source->transform()->SetPosition(atObject ? GetSoundLocation(object) : point);
    Start(*source, std::move(clip));
    return source;
}

// A missing source is logged whatever the debug setting, while a missing sound just gives null.
// The callers rely on this check before they dereference either pointer.
engine::AudioSource* Dedicated(engine::AudioSource* source, const SoundData* sound) {
    if (!source) {
        engine::Debug::LogError("Target AudioSource Null");
        return nullptr;
    }
    return sound ? source : nullptr;
}

}  // namespace

// The deviation only adds to the authored pitch: with pitch 1 and value 0.2 the draw lies between
// 1 and 1.2.
float PitchRandomiser(const SoundData& data, float value) {
    return engine::Random::Range(data.sourceData.pitch, data.sourceData.pitch + value);
}

std::shared_ptr<const engine::AudioClip> GetClipFrom(const SoundData& data) {
    const int count = static_cast<int>(data.clips.size());
    if (count == 0) return nullptr;
    if (count == 1) return data.clips.front();
    // Reached with two or more clips only, so an empty list is never indexed and a single clip
    // costs no draw.
    return data.clips[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

int CheckClipId(const SoundData& data, int id) {
    return id >= 0 && id <= static_cast<int>(data.clips.size()) - 1 ? id : 0;
}

engine::Vector3 GetSoundLocation(const engine::GameObject* target) {
    return target ? target->transform()->Position() : engine::Vector3::Zero();
}

// Follows the same rule as GetNextSource but returns the moving component, which a caller needs in
// order to attach it to a host.
MovingAudioSource* GetSource() {
    SoundSourcePooler* pooler = SoundSourcePooler::I();
    if (!pooler) return nullptr;
    for (auto& ref : pooler->SourcePool()) {
        MovingAudioSource* moving = ref.Get();
        engine::AudioSource* source = moving ? moving->Source() : nullptr;
        if (source && !source->IsPlaying() && moving->status != MovingAudioSourceStatus::Attached) return moving;
    }
    return nullptr;
}

engine::AudioSource* GetNextSource(std::vector<engine::Ref<MovingAudioSource>>& targetList) {
    for (auto& ref : targetList) {
        MovingAudioSource* moving = ref.Get();
        engine::AudioSource* source = moving ? moving->Source() : nullptr;
        // The first idle source in list order wins. An attached one is skipped even when silent,
        // because it is still parented to its host.
        if (source && !source->IsPlaying() && moving->status != MovingAudioSourceStatus::Attached) return source;
    }
    return nullptr;
}

void SetSourceParams(engine::AudioSource& source, const AudioSourceData& data, float pitch, bool timeScaled) {
    source.volume = data.volume;
    // The time scale is read once here: pitch 1 at scale 0.5 plays at 0.5, and a later change of
    // scale does not reach this sound.
    source.pitch = timeScaled ? pitch * engine::Time::TimeScale() : pitch;
    source.outputAudioMixerGroup = OutputOf(data);
    // 1 makes the sound fully positional, 0 plays it the same wherever the listener is.
    source.spatialBlend = data.isLocal ? 1.0f : 0.0f;
    source.rolloffMode = data.mode;
    source.minDistance = data.minDistance;
    source.maxDistance = data.maxDistance;
    source.spread = data.spread;
    source.dopplerLevel = 0;
}

// Leaves the spatial blend, rolloff, distances and spread as they are set on the source.
void SetSourceParamsPitchOnly(engine::AudioSource& source, const AudioSourceData& data, float pitch) {
    source.volume = data.volume;
    source.pitch = pitch;
    source.outputAudioMixerGroup = OutputOf(data);
    source.dopplerLevel = 0;
}

engine::AudioSource* PlaySound(engine::AudioSource* source, const SoundData* sound) {
    if (!Dedicated(source, sound)) return nullptr;
    auto clip = GetClipFrom(*sound);
    if (!clip) return nullptr;
    SetSourceParams(*source, sound->sourceData, sound->sourceData.pitch, false);
    Start(*source, std::move(clip));
    return source;
}

// `pitch` is a deviation above the authored pitch and not the pitch itself. The type of the third
// argument picks the overload: 1.0f is a deviation, while 1 is a clip id.
engine::AudioSource* PlaySound(engine::AudioSource* source, const SoundData* sound, float pitch) {
    if (!Dedicated(source, sound)) return nullptr;
    const float drawn = PitchRandomiser(*sound, pitch);
    auto clip = GetClipFrom(*sound);
    if (!clip) return nullptr;
    SetSourceParamsPitchOnly(*source, sound->sourceData, drawn);
    Start(*source, std::move(clip));
    return source;
}

engine::AudioSource* PlaySound(engine::AudioSource* source, const SoundData* sound, int id) {
    if (!Dedicated(source, sound)) return nullptr;
    // A negative id becomes 0 so that it is not taken as a request for a random clip; an id past
    // the end also plays the first clip.
    auto clip = Choose(*sound, id < 0 ? 0 : id, false);
    if (!clip) return nullptr;
    SetSourceParams(*source, sound->sourceData, sound->sourceData.pitch, false);
    Start(*source, std::move(clip));
    return source;
}

engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, bool timeScaled) {
    // The two -1 values ask for the authored pitch and a random clip.
    return Pooled(sound, coords, {}, true, -1, -1, false, timeScaled);
}

engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, float pitchDeviation, bool timeScaled) {
    return Pooled(sound, coords, {}, true, pitchDeviation, -1, false, timeScaled);
}

engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, float pitchDeviation, int id,
                               bool timeScaled) {
    // Not strict, so an id past the last clip plays the first one.
    return Pooled(sound, coords, {}, true, pitchDeviation, id < 0 ? 0 : id, false, timeScaled);
}

engine::AudioSource* PlaySound(const SoundData* sound, engine::GameObject* coords, int id, bool timeScaled) {
    // Strict, unlike the overload with a pitch deviation: an id past the last clip plays nothing
    // and is logged when debugging.
    return Pooled(sound, coords, {}, true, -1, id < 0 ? 0 : id, true, timeScaled);
}

engine::AudioSource* PlaySound(const SoundData* sound, engine::Vector3 coords, bool timeScaled) {
    // With no object given, a missing sound is reported without a name.
    return Pooled(sound, nullptr, coords, false, -1, -1, false, timeScaled);
}

engine::AudioSource* PlaySound(const SoundData* sound, engine::Vector3 coords, float pitchDeviation, bool timeScaled) {
    return Pooled(sound, nullptr, coords, false, pitchDeviation, -1, false, timeScaled);
}

}  // namespace Sound
