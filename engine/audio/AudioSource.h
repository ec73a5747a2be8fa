#pragma once
// A scene component that plays sound at its object's position: a main clip (Play, Stop, Pause,
// UnPause, looping when asked) and any number of one-shots beside it (PlayOneShot). Its settings
// are plain fields, read by the audio system every frame (and at every play call), so a change
// takes effect at once. IsPlaying stays true while the main clip or any one-shot still sounds,
// measured in real time by clip length over pitch. Disabling the source or its object stops it;
// a disabled source does not play. Sounds reach the output through the current AudioSystem.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitterState.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;  // the main clip
    float volume = 1;                       // 0 to 1
    float pitch = 1;                        // playback rate; the sign is ignored
    bool loop = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the output
    float spatialBlend = 0;                 // 0 flat, 1 fully positional
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    AnimationCurve customRolloffCurve;      // for AudioRolloffMode::Custom, over distance / maxDistance
    float spread = 0;                       // degrees
    float dopplerLevel = 1;                 // kept as a setting; motion does not bend the pitch

    // Authored fields. Documents name the clip by its sound's address (engine/assets/AudioClipCodec.h).
    // The output group is not authored: mixers are built in code, so a source is routed there.
    static constexpr auto Fields();  // listed in AudioSource.cpp
    using FieldsInSource = void;

    ~AudioSource() override;

    void Play();                            // the main clip from its start
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    void Stop();                            // the main clip and every one-shot
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // The clips still sounding on this source (the main clip first, then the one-shots).
    std::vector<std::shared_ptr<const AudioClip>> PlayingClips() const;
    bool IsPaused() const;
    double Time() const;                    // seconds of the main clip played

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The live system this source's sounds are in, if any.
    AudioSystem* System() const;
    // The emitter in the current audio system, made when first needed (moving over from an older
    // system); 0 without a system.
    AudioSystem::EmitterId Emitter();
    void Write(AudioEmitterState& state) const;
    void Release();

    AudioSystem::EmitterId emitter = 0;
    std::uint64_t systemSerial = 0;
};

}  // namespace engine
