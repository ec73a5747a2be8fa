#pragma once
// Plays a sequence on a game object, in game time (or real time with UnscaledGameTime), and binds
// its output tracks to animators. Players advance once per frame, before the animators
// (AnimationSystem). While playing, each clip whose start the time reaches makes the track's
// bound animator play the clip's state; tracks without a live binding do nothing.
//
// At the end of the sequence the wrap mode decides: Hold stays at the end (still playing), Loop
// starts over (clips fire again), None stops (the `stopped` event; the time goes back to
// `initialTime`).
//
// With `playOnAwake` the player starts when it is enabled, unless it is already playing.
// Disabling it pauses the time; enabling it again goes on.

#include "engine/animation/Sequence.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <string_view>
#include <vector>

namespace engine {

class Animator;
class AnimationSystem;

enum class SequenceWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class SequencePlayState { Paused = 0, Playing = 1 };
enum class SequenceTimeUpdateMode { GameTime = 1, UnscaledGameTime = 2 };

class SequencePlayer : public Behaviour {
public:
    bool playOnAwake = true;
    SequenceWrapMode extrapolationMode = SequenceWrapMode::None;
    SequenceTimeUpdateMode timeUpdateMode = SequenceTimeUpdateMode::GameTime;
    double initialTime = 0;

    Event<SequencePlayer*> played;
    Event<SequencePlayer*> paused;
    Event<SequencePlayer*> stopped;

    ~SequencePlayer() override;

    // The sequence played (held by a weak handle: a freed sequence stops the player). Changing it
    // stops the player and drops the bindings.
    Sequence* PlayableAsset() const { return asset.Get(); }
    void SetPlayableAsset(Sequence* sequence);

    // Plays from the current time (from `initialTime` after a stop); a paused player resumes.
    void Play();
    void Pause();
    void Resume() { Play(); }
    // Stops and rewinds to `initialTime`.
    void Stop();

    SequencePlayState State() const { return playing ? SequencePlayState::Playing : SequencePlayState::Paused; }
    double Time() const { return time; }
    // Moves the time without firing the clips passed.
    void SetTime(double value);
    double Duration() const { return asset ? asset->Duration() : 0.0; }

    // Binds a track of the current sequence (by pointer, as GetOutputTrack gives it) to an
    // animator; null unbinds. A track of another sequence is ignored (logged).
    void SetGenericBinding(const SequenceTrack* track, Animator* animator);
    Animator* GetGenericBinding(const SequenceTrack* track) const;
    void ClearGenericBinding(const SequenceTrack* track) { SetGenericBinding(track, nullptr); }

    // Advances by `deltaTime` seconds as the frame does (only while playing).
    void Advance(double deltaTime);

    // Authored fields.
    static constexpr auto Fields();  // listed in SequencePlayer.cpp
    using FieldsInSource = void;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    int TrackIndex(const SequenceTrack* track) const;
    // Fires the clips whose start lies in (from, to], or [from, to] when `inclusive`.
    void FireClips(double from, double to, bool inclusive);
    // Takes up a sequence that the field holds but the player has not set up.
    void Sync();

    Ref<Sequence> asset;
    InstanceId assetId = 0;  // instance id of the sequence the bindings belong to
    std::vector<Ref<Animator>> bindings;  // by track index
    double time = 0;
    bool playing = false;
    bool fresh = true;  // at a start point: a clip starting right there is due
    int listSlot = -1;
};

}  // namespace engine
