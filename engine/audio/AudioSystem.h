#pragma once
// The mixing core: emitters (one per audio source) with their playing sounds, the listeners, and
// the output device. Components feed it; tests can drive it directly.
//
// Time. Whether a sound still plays is measured in real time (the engine's real-time clock): a
// sound of clip length L at pitch p sounds for L / |p| real seconds (pitch changes while it plays
// are taken into account at each Update), a looping main clip until it is stopped. A paused
// emitter does not advance and does not count as playing.
//
// Sound. Once a frame, Update mixes what the device wants: each sound is resampled by its pitch,
// scaled by its volume, attenuated by the roll-off of its distance to the active listener and
// panned by its direction (both weighted by the spatial blend, panning reduced by the spread),
// summed into its mixer group, whose low-pass filter and volume apply before it goes on to the
// parent group. Sounds without a group go straight to the output. Without an enabled listener
// nothing is heard (time still passes). The mixed result is clipped to -1..1.
//
// The frame loop updates the current system in the Audio frame stage (after LateUpdate and the
// particles); tests without frames call Update themselves. The system is used from the main
// thread; a pulling device (SDL2) mixes on its own thread through the system, so every member
// takes the system's lock, and Update hands that thread the emitters' settings and the active
// listener's pose of the frame (the thread never reads a component). A pushed device (the null
// device) is mixed inside Update, on the main thread, exactly as much as real time asks.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitterState.h"
#include "engine/audio/AudioOutputDevice.h"
#include "engine/audio/IAudioListener.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class AudioSystem {
public:
    using EmitterId = std::uint32_t;
    // Writes an emitter's current settings (an audio source copies its fields and its position).
    using Refresh = std::function<void(AudioEmitterState&)>;

    // Without a device the null device is used. The new system is the current one while it lives.
    explicit AudioSystem(std::unique_ptr<AudioOutputDevice> device = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* I();
    // Unique to each system made in this process; Find gives the live system of a serial, or none
    // once it is gone (components find the system their sounds live in).
    std::uint64_t Serial() const { return serial; }
    static AudioSystem* Find(std::uint64_t serial);

    AudioOutputDevice& Device() { return *device; }
    // Held by callers that read or write an emitter's state through State() while a device may be
    // mixing (recursive: the members take it too).
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(mutex); }

    // Emitters. `refresh` runs at every Update before mixing.
    EmitterId CreateEmitter(Refresh refresh = {});
    void DestroyEmitter(EmitterId id);   // its sounds stop
    AudioEmitterState* State(EmitterId id);  // none for an unknown id

    // Starts the emitter's main clip from its beginning (replacing the one playing) and unpauses it.
    void Play(EmitterId id, std::shared_ptr<const AudioClip> clip);
    // Adds a sound that plays the clip once beside the others, at the emitter's volume x volumeScale.
    void PlayOneShot(EmitterId id, std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void Stop(EmitterId id);             // the main clip and every one-shot
    void Pause(EmitterId id);
    void UnPause(EmitterId id);
    bool IsPlaying(EmitterId id) const;  // any of its sounds still sounds, and not paused
    bool IsPaused(EmitterId id) const;
    // Real seconds of the main clip played so far (wrapping when it loops); 0 when none plays.
    double MainTime(EmitterId id) const;
    int SoundCount() const;              // sounds kept, over all emitters
    // The clips of the emitter's sounds still sounding: the main clip first, then the one-shots in
    // the order they were started.
    std::vector<std::shared_ptr<const AudioClip>> PlayingClips(EmitterId id) const;

    // Listeners.
    void AddListener(const IAudioListener* listener);
    void RemoveListener(const IAudioListener* listener);
    const IAudioListener* ActiveListener() const;  // the first enabled one in the order added

    // Once a frame: refreshes the emitters, mixes what the device wants, ends finished sounds.
    void Update();
    // Mixes out.size() / 2 stereo frames at the device's rate into `out`, advancing playback,
    // heard by the active listener as it is now (main thread).
    void Render(std::span<float> out);
    // The same as heard from the listener's pose of the last Update (a pulling device's thread).
    void RenderFromDevice(std::span<float> out);

private:
    struct Sound {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
        double played = 0;      // clip seconds played, as of `advancedAt`
        double advancedAt = 0;  // real time
        double cursor = 0;      // mixing position in clip frames
        float gains[2] = {0, 0};
        bool gainsSet = false;
    };
    struct Emitter {
        AudioEmitterState state;
        Refresh refresh;
        std::optional<Sound> main;
        std::vector<Sound> oneShots;
        bool paused = false;
    };

    static double Now();
    static float Rate(const AudioEmitterState& state);
    void ReadyToMix(const AudioClip* clip) const;
    static bool Sounding(const Sound& sound, const Emitter& emitter, bool isMain, double now);
    void Advance(Emitter& emitter, double now);
    void MixSound(Sound& sound, const Emitter& emitter, bool loop, const AudioListenerState* listener,
                  std::span<float> out);
    void RenderFor(std::span<float> out, const AudioListenerState* listener);

    std::unique_ptr<AudioOutputDevice> device;
    std::map<EmitterId, Emitter> emitters;
    EmitterId nextId = 1;
    std::vector<const IAudioListener*> listeners;
    int lastEnabledListeners = 1;
    std::vector<float> scratch;
    std::optional<AudioListenerState> frameListener;  // the active listener's pose at the last Update
    mutable std::recursive_mutex mutex;
    std::uint64_t serial;
    Subscription frameHook;
};

}  // namespace engine
