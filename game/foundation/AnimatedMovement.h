#pragma once
// Moves a transform along a list of way points without an animator, driven every frame (see
// AnimatedMovementPlaybackModule for timing, delays and loops). With `lookAtWaypoints` the
// animated transform turns, at `lookSpeed` radians per second, so that its forward axis points
// along the direction from the target way point to the object.
//
// Enabling the component clears its playing state (without an end event) and, with start mode
// OnEnable, plays. Disabling it stops the playback silently.

#include "foundation/AnimatedMovementCallbackModule.h"
#include "foundation/AnimatedMovementPlaybackModule.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <tuple>
#include <vector>

class AnimatedMovement : public engine::Behaviour {
public:
    enum class AnimationStartMode { OnEnable = 0, Manual = 1 };

    AnimatedMovement();

    engine::Ref<engine::Transform> transformToAnimate;  // empty: this component's own transform
    AnimationStartMode startMode = AnimationStartMode::OnEnable;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    bool firstPointIsSpecial = false;  // way point 0 is an entry point that loops skip
    AnimatedMovementPlaybackModule playbackModule;
    AnimatedMovementCallbackModule callbackModule;
    bool playbackToggle = false;       // mirrors the playing state
    bool lookAtWaypoints = false;
    float lookSpeed = 5;               // radians per second

    // Nothing while playing or without way points.
    void Play();
    // Nothing when not playing; the transform stays where it is.
    void Stop();

    bool IsPlaying() const { return isPlaying; }
    AnimatedMovementCallbackModule& CallbackModule() { return callbackModule; }
    engine::Transform* AnimateTransform() const;
    const std::vector<engine::Ref<engine::Transform>>& Waypoints() const { return waypoints; }
    bool FirstPointIsSpecial() const { return firstPointIsSpecial; }
    bool LookAtWaypoints() const { return lookAtWaypoints; }
    float LookSpeed() const { return lookSpeed; }

    static constexpr auto Fields();  // listed in AnimatedMovement.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool isPlaying = false;
    bool lastPlaybackToggle = false;
};
