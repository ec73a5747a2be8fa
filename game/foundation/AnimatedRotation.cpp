/*
 * Switches a rotation on and off and leaves the turning to playbackModule, which Update drives
 * while isPlaying is set. Playback can be controlled by calling Play and Stop or by changing
 * playbackToggle, which Update compares with its last known value.
 */
#include "foundation/AnimatedRotation.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto AnimatedRotation::Fields() {
    using A = AnimatedRotation;
    return engine::FieldList(engine::Field("transformToAnimate", &A::transformToAnimate),
                             engine::Field("startMode", &A::startMode),
                             engine::Field("playbackModule", &A::playbackModule));
}

AnimatedRotation::AnimatedRotation() { playbackModule.SetModuleOwner(this); }

void AnimatedRotation::Awake() { playbackModule.SetModuleOwner(this); }

void AnimatedRotation::OnEnable() {
    playbackToggle = false;
    lastPlaybackToggle = false;
    // Cleared first because Play does nothing while isPlaying is set.
    isPlaying = false;
    if (startMode == AnimationStartMode::OnEnable) Play();
}

void AnimatedRotation::Update() {
    // Play and Stop set both toggles alike, so only a change made from elsewhere shows up as a
    // difference here.
    if (playbackToggle != lastPlaybackToggle) {
        if (playbackToggle) Play();
        else Stop();
        lastPlaybackToggle = playbackToggle;
    }
    if (isPlaying) playbackModule.UpdatePlayback();
}

void AnimatedRotation::Play() {
    if (isPlaying) return;
    playbackToggle = true;
    // State is set before the module and the listeners run, so they see a playing component and
    // can stop it.
    isPlaying = true;
    lastPlaybackToggle = true;
    playbackModule.StartPlayback();
    callbackModule.onPlaybackStarted.Invoke();
}

void AnimatedRotation::Stop() {
    if (!isPlaying) return;
    playbackToggle = false;
    isPlaying = false;
    lastPlaybackToggle = false;
    callbackModule.onPlaybackEnded.Invoke();
}

engine::Transform* AnimatedRotation::AnimateTransform() const {
    if (engine::Transform* chosen = transformToAnimate.Get()) return chosen;
    return transform();
}

QV_TYPE_FIELDS(AnimatedRotation)
