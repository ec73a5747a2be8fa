#pragma once
// Turns a transform without an animator, driven every frame (see AnimatedRotationPlaybackModule).
// Enabling the component clears its playing state (without an end event) and, with start mode
// OnEnable, plays; disabling it stops the playback silently. Flipping `playbackToggle` while the
// game runs plays or stops.

#include "foundation/AnimatedRotationCallbackModule.h"
#include "foundation/AnimatedRotationPlaybackModule.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class AnimatedRotation : public engine::Behaviour {
public:
    enum class AnimationStartMode { OnEnable = 0, Manual = 1 };

    AnimatedRotation();

    engine::Ref<engine::Transform> transformToAnimate;  // empty: this component's own transform
    AnimationStartMode startMode = AnimationStartMode::OnEnable;
    AnimatedRotationPlaybackModule playbackModule;
    AnimatedRotationCallbackModule callbackModule;
    bool playbackToggle = false;  // mirrors the playing state; flipping it plays or stops

    // Nothing while playing.
    void Play();
    // Nothing when not playing; the transform stays as it is.
    void Stop();

    bool IsPlaying() const { return isPlaying; }
    AnimatedRotationCallbackModule& CallbackModule() { return callbackModule; }
    engine::Transform* AnimateTransform() const;

    static constexpr auto Fields();  // listed in AnimatedRotation.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool isPlaying = false;
    bool lastPlaybackToggle = false;
};
