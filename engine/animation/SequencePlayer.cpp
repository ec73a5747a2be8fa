/*
 * Moves a playhead through a sequence and tells the bound animators to play the clips it passes.
 * Advance turns a frame's time step into one or more ranges, and FireClips starts the clips that
 * begin inside them. The `fresh` flag says that a clip exactly at the playhead is still due, so
 * the methods that jump the time set it. Bindings go by track index and hold only for the sequence
 * whose id is in `assetId`, which Sync compares with the current handle before playing.
 */
#include "engine/animation/SequencePlayer.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"

#include <string>
#include <vector>

// `playableAsset` names the private handle itself, so a value written through this list bypasses
// SetPlayableAsset and leaves `assetId` behind until Sync runs.
constexpr auto engine::SequencePlayer::Fields() {
    using P = SequencePlayer;
    return FieldList(Field("playableAsset", &P::asset), Field("playOnAwake", &P::playOnAwake),
                     Field("extrapolationMode", &P::extrapolationMode), Field("timeUpdateMode", &P::timeUpdateMode),
                     Field("initialTime", &P::initialTime));
}

namespace engine {

namespace {
// The most loops of a looping sequence that one frame plays through.
constexpr int MAX_WRAPS_PER_FRAME = 100;
}  // namespace

SequencePlayer::~SequencePlayer() { AnimationSystem::Remove(this); }

void SequencePlayer::SetPlayableAsset(Sequence* sequence) {
    // Comes before the handle changes, so `stopped` handlers still see the old sequence.
    if (playing) Stop();
    asset = Ref<Sequence>(sequence);
    assetId = sequence ? sequence->GetInstanceID() : 0;
    bindings.assign(asset ? asset->tracks.size() : 0, Ref<Animator>());
    time = initialTime;
    fresh = true;
}

void SequencePlayer::Sync() {
    Sequence* current = asset.Get();
    if ((current ? current->GetInstanceID() : 0) != assetId) SetPlayableAsset(current);
}

void SequencePlayer::Play() {
    Sync();
    if (playing || !asset) return;
    playing = true;
    played.Invoke(this);
}

void SequencePlayer::Pause() {
    if (!playing) return;
    playing = false;
    paused.Invoke(this);
}

void SequencePlayer::Stop() {
    const bool was = playing;
    playing = false;
    time = initialTime;
    fresh = true;
    // Sent after the reset, so a handler that calls Play starts from `initialTime`.
    if (was) stopped.Invoke(this);
}

void SequencePlayer::SetTime(double value) {
    time = value;
    fresh = true;
}

int SequencePlayer::TrackIndex(const SequenceTrack* track) const {
    // Until Sync has taken up a changed sequence, `bindings` still has the old one's size, so no
    // index is given out.
    if (!asset || !track || assetId != asset->GetInstanceID()) return -1;
    for (std::size_t i = 0; i < asset->tracks.size(); ++i)
        if (&asset->tracks[i] == track) return static_cast<int>(i);
    return -1;
}

void SequencePlayer::SetGenericBinding(const SequenceTrack* track, Animator* animator) {
    const int index = TrackIndex(track);
    if (index < 0) {
        Debug::LogWarning("SetGenericBinding: the track is not an output track of the player's sequence.", this);
        return;
    }
    bindings[static_cast<std::size_t>(index)] = Ref<Animator>(animator);
}

Animator* SequencePlayer::GetGenericBinding(const SequenceTrack* track) const {
    const int index = TrackIndex(track);
    return index >= 0 ? bindings[static_cast<std::size_t>(index)].Get() : nullptr;
}

void SequencePlayer::FireClips(double from, double to, bool inclusive) {
    // Collected first: what the animators do when told to play may free the sequence.
    struct Start {
        Ref<Animator> animator;
        std::string state;
        int layer;
    };
    std::vector<Start> starts;
    const Sequence& sequence = *asset;
    for (std::size_t t = 0; t < sequence.tracks.size() && t < bindings.size(); ++t) {
        if (!bindings[t]) continue;
        for (const auto& clip : sequence.tracks[t].clips) {
            const double start = clip.start;
            // The open lower end keeps a clip from firing twice: a clip at 1.0 fires in the frame
            // (0.5, 1.0] and not in (1.0, 1.5].
            if ((inclusive ? start >= from : start > from) && start <= to) starts.push_back({bindings[t], clip.state, clip.layer});
        }
    }
    // Each handle is tested again, as an earlier Play may have destroyed this animator.
    for (const Start& s : starts)
        if (s.animator) s.animator->Play(s.state, s.layer, 0.0f);
}

void SequencePlayer::Advance(double deltaTime) {
    if (playing && !asset) {  // the sequence was freed
        Stop();
        return;
    }
    // Written as a negation so that NaN is turned away along with negative steps.
    if (!playing || !(deltaTime >= 0)) return;
    const double duration = asset->Duration();
    double from = time;
    double to = time + deltaTime;
    bool inclusive = fresh;
    fresh = false;
    for (int wraps = 0;; ++wraps) {
        if (!asset) return;
        if (to < duration || extrapolationMode == SequenceWrapMode::Hold) {
            const double end = extrapolationMode == SequenceWrapMode::Hold ? std::min(to, duration) : to;
            FireClips(from, end, inclusive);
            time = end;
            return;
        }
        // With Loop, duration 2, time 1.75 and a step of 0.5, (1.75, 2] fires here; `to` becomes
        // 0.25 and the next round fires [0, 0.25].
        FireClips(from, duration, inclusive);
        if (!playing || !asset) return;  // stopped by what a clip started
        // With a duration of 0, `to` would not shrink and the loop would not advance.
        if (extrapolationMode == SequenceWrapMode::None || duration <= 0 || wraps >= MAX_WRAPS_PER_FRAME) {
            time = duration;
            Stop();
            return;
        }
        to -= duration;
        from = 0;
        inclusive = true;
        if (to == 0) {  // landed on the loop point: the clips at 0 belong to the next frame
            time = 0;
            fresh = true;
            return;
        }
    }
}

void SequencePlayer::OnEnable() {
    Sync();
    AnimationSystem::Add(this);
    if (playOnAwake && !playing) Play();
}

void SequencePlayer::OnDisable() { AnimationSystem::Remove(this); }

}  // namespace engine

QV_TYPE_FIELDS(engine::SequencePlayer)
