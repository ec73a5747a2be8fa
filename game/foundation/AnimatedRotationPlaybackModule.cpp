/*
 * Turns the owner's transform a little each frame, at a constant angular speed or between two
 * orientations. StartPlayback resets the state and must run before UpdatePlayback, which advances
 * the turn's progress and calls Rotate. When Rotate reports the target reached, SetNextTarget
 * raises the event, chooses the next leg or stops the owner, and draws a new delay. An owner must
 * be set first, because the transform is reached through it.
 */
#include "foundation/AnimatedRotationPlaybackModule.h"

#include "foundation/AnimatedRotation.h"
#include "foundation/Curves.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using engine::Quaternion;

AnimatedRotationPlaybackModule::AnimatedRotationPlaybackModule() : smoothCurve(Curves::CreateSmoothCurve(1)) {}

Quaternion AnimatedRotationPlaybackModule::CurrentRotation() const {
    const engine::Transform* animated = owner.Get()->AnimateTransform();
    return space == engine::Space::World ? animated->Rotation() : animated->LocalRotation();
}

void AnimatedRotationPlaybackModule::SetRotation(Quaternion rotation) const {
    engine::Transform* animated = owner.Get()->AnimateTransform();
    if (space == engine::Space::World) animated->SetRotation(rotation);
    else animated->SetLocalRotation(rotation);
}

void AnimatedRotationPlaybackModule::StartPlayback() {
    isRotatingTo = true;
    // SetNextTarget raises this to 0, the value by which Rotate recognises the first turn of a
    // playback.
    completedWaypoints = -1;
    rotationT = 0;
    remainingDelay = 0;
    if (resetRotationOnPlay) SetRotation(Quaternion::Euler(fromRotationAngle));
    SetNextTarget(true);
    // Replaces the turn delay that SetNextTarget has just drawn, so this line has to stay below
    // that call or the start delay would be lost.
    remainingDelay = delayBeforeStart.Evaluate();
    if (useMaxConstantRotationAngleForRange) {
        const float x = engine::Random::Range(constantRotationAngle.x, maxConstantRotationAngle.x);
        const float y = engine::Random::Range(constantRotationAngle.y, maxConstantRotationAngle.y);
        const float z = engine::Random::Range(constantRotationAngle.z, maxConstantRotationAngle.z);
        finalConstantRotationAngle = engine::Vector3{x, y, z};
    } else {
        finalConstantRotationAngle = constantRotationAngle;
    }
}

void AnimatedRotationPlaybackModule::SetNextTarget(bool justStarted) {
    AnimatedRotation* rotator = owner.Get();
    rotationT = 0;
    completedWaypoints += 1;
    hasMovementFromWaypointStarted = false;
    if (justStarted && resetRotationOnPlay)
        rotateFromState = Quaternion::Euler(isRotatingTo ? fromRotationAngle : toRotationAngle);
    else
        rotateFromState = CurrentRotation();

    if (!justStarted) {
        // Raised before the mode is handled, so a listener still sees IsRotatingTo as it was for
        // the leg just finished.
        rotator->CallbackModule().onTargetReached.Invoke();
        if (isRotatingTo) {
            switch (rotationMode) {
                case AnimationRotationMode::ToSingle: rotator->Stop(); break;
                case AnimationRotationMode::ToLooped:
                    // The state captured above is the pose at the target; keeping it would leave
                    // the next loop with nothing to turn through.
                    rotateFromState = Quaternion::Euler(fromRotationAngle);
                    SetRotation(rotateFromState);
                    break;
                case AnimationRotationMode::ToAndBackSingle:
                case AnimationRotationMode::ToAndBackLooped: isRotatingTo = false; break;
                case AnimationRotationMode::Constant: break;
            }
        } else if (rotationMode == AnimationRotationMode::ToAndBackLooped) {
            isRotatingTo = true;
        } else if (rotationMode == AnimationRotationMode::ToAndBackSingle) {
            rotator->Stop();
        }
    }

    remainingDelay = delayBeforeRotation.Evaluate();
}

void AnimatedRotationPlaybackModule::UpdatePlayback() {
    const float deltaTime = engine::Time::DeltaTime();
    if (duration > 0) rotationT += deltaTime / duration;
    if (Rotate(deltaTime)) SetNextTarget(false);
}

bool AnimatedRotationPlaybackModule::Rotate(float deltaTime) {
    AnimatedRotation* rotator = owner.Get();
    if (remainingDelay > 0) {
        // The frame that uses up the delay goes on to rotate: with 0.01 left and a frame of 0.02
        // the delay becomes -0.01 and the turn starts at once.
        remainingDelay -= deltaTime;
        if (remainingDelay > 0) return false;
    }
    if (!hasMovementFromWaypointStarted) {
        hasMovementFromWaypointStarted = true;
        if (completedWaypoints == 0) rotator->CallbackModule().onFirstRotationStarted.Invoke();
        rotator->CallbackModule().onRotationStarted.Invoke();
    }

    if (rotationMode == AnimationRotationMode::Constant) {
        // Multiplying on the right applies the step about the object's own axes; 10 degrees per
        // second over a 0.02 second frame adds 0.2 degrees. This mode has no target, so it never
        // reports one reached.
        SetRotation(CurrentRotation() * Quaternion::Euler(finalConstantRotationAngle * deltaTime));
        return false;
    }

    const Quaternion target = Quaternion::Euler(isRotatingTo ? toRotationAngle : fromRotationAngle);
    if (durationMode == AnimationDurationMode::TimeToTarget) {
        const float s = smoothMode == AnimationSmoothMode::Basic ? smoothCurve.Evaluate(rotationT) : rotationT;
        SetRotation(Quaternion::Lerp(rotateFromState, target, engine::Mathf::Clamp01(s)));
        return s >= 1;
    }
    if (duration <= 0) return false;
    // Here duration is a speed: 90 over a 0.02 second frame allows a step of at most 1.8 degrees.
    const Quaternion turned = Quaternion::RotateTowards(CurrentRotation(), target, deltaTime * duration);
    SetRotation(turned);
    return turned == target;
}
