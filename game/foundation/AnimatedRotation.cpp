#include "foundation/AnimatedRotation.h"

#include "engine/assets/TypeRegistry.h"

AnimatedRotation::AnimatedRotation() { playbackModule.SetModuleOwner(this); }

void AnimatedRotation::Awake() { playbackModule.SetModuleOwner(this); }

void AnimatedRotation::OnEnable() {
    playbackToggle = false;
    lastPlaybackToggle = false;
    isPlaying = false;
    if (startMode == AnimationStartMode::OnEnable) Play();
}

void AnimatedRotation::Update() {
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
