/*
 * Holds the settings, way points and playing state of a movement, and leaves the motion itself to
 * playbackModule. Play starts the module, Update advances it once a frame, and the module calls
 * back into Stop when the path ends or a way point is missing. Both sides therefore depend on
 * isPlaying being current.
 */
#include "foundation/AnimatedMovement.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Transform.h"

constexpr auto AnimatedMovement::Fields() {
    using A = AnimatedMovement;
    return engine::FieldList(engine::Field("transformToAnimate", &A::transformToAnimate),
                             engine::Field("startMode", &A::startMode), engine::Field("waypoints", &A::waypoints),
                             engine::Field("firstPointIsSpecial", &A::firstPointIsSpecial),
                             engine::Field("playbackModule", &A::playbackModule),
                             engine::Field("lookAtWaypoints", &A::lookAtWaypoints),
                             engine::Field("lookSpeed", &A::lookSpeed));
}

// The module reads way points and the transform through this link without a null check, so it must
// be set before playback.
AnimatedMovement::AnimatedMovement() { playbackModule.SetModuleOwner(this); }

void AnimatedMovement::Awake() { playbackModule.SetModuleOwner(this); }

void AnimatedMovement::OnEnable() {
    playbackToggle = false;
    lastPlaybackToggle = false;
    // A component disabled in mid-playback still has isPlaying set, and Play would then return at
    // once.
    isPlaying = false;
    if (startMode == AnimationStartMode::OnEnable) Play();
}

void AnimatedMovement::Update() {
    if (isPlaying) playbackModule.UpdatePlayback();
}

void AnimatedMovement::Play() {
    if (isPlaying || waypoints.empty()) return;
    playbackToggle = true;
    // Set before StartPlayback, which calls Stop itself when there is a single way point; Stop
    // ignores the call unless isPlaying is true.
    isPlaying = true;
    lastPlaybackToggle = true;
    playbackModule.StartPlayback();
    callbackModule.onPlaybackStarted.Invoke();
}

void AnimatedMovement::Stop() {
    if (!isPlaying) return;
    playbackToggle = false;
    isPlaying = false;
    lastPlaybackToggle = false;
    callbackModule.onPlaybackEnded.Invoke();
}

engine::Transform* AnimatedMovement::AnimateTransform() const {
    if (engine::Transform* chosen = transformToAnimate.Get()) return chosen;
    return transform();
}

QV_TYPE_FIELDS(AnimatedMovement)
