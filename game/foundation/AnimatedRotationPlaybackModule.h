#pragma once
// The settings and playback state of an animated rotation: a constant angular speed, or turns
// between the Euler orientations `fromRotationAngle` and `toRotationAngle` (once, looped by
// jumping back, or there and back once or forever), timed per turn or at an angular speed, with
// optional easing and random delays before the start and before each turn. Rotations are read and
// written in local space (`space` Self) or world space.
//
// Each delay evaluation draws twice from the engine's generator; a playback start draws four
// times (the turn delay, replaced by the start delay), three more for a random constant speed
// (x, then y, then z), and every target reached twice more.

#include "foundation/MinMaxValue.h"
#include "foundation/ModuleOwnerLink.h"

#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class AnimatedRotation;

class AnimatedRotationPlaybackModule {
public:
    enum class AnimationDurationMode { TimeToTarget = 0, Speed = 1 };
    enum class AnimationSmoothMode { Disabled = 0, Basic = 1 };
    enum class AnimationRotationMode { Constant = 0, ToSingle = 1, ToLooped = 2, ToAndBackSingle = 3, ToAndBackLooped = 4 };

    AnimatedRotationPlaybackModule();

    // TimeToTarget: seconds per turn; Speed: degrees per second.
    float duration = 1;
    AnimationDurationMode durationMode = AnimationDurationMode::TimeToTarget;
    AnimationSmoothMode smoothMode = AnimationSmoothMode::Basic;
    AnimationRotationMode rotationMode = AnimationRotationMode::ToAndBackLooped;
    engine::Space space = engine::Space::Self;
    bool resetRotationOnPlay = true;
    engine::Vector3 constantRotationAngle{0, 10, 0};  // degrees per second
    engine::Vector3 maxConstantRotationAngle{0, 15, 0};
    bool useMaxConstantRotationAngleForRange = false;
    engine::Vector3 fromRotationAngle{0, 0, 0};
    engine::Vector3 toRotationAngle{0, 90, 0};
    MinMaxValue delayBeforeStart;
    MinMaxValue delayBeforeRotation;

    AnimatedRotation* ModuleOwner() const { return owner.Get(); }
    void SetModuleOwner(AnimatedRotation* value) { owner.Set(value); }

    void StartPlayback();
    // One frame of playback (the owner calls it every frame while playing).
    void UpdatePlayback();

    bool IsRotatingTo() const { return isRotatingTo; }
    engine::Vector3 FinalConstantRotationAngle() const { return finalConstantRotationAngle; }

    static constexpr auto Fields() {
        using M = AnimatedRotationPlaybackModule;
        return engine::FieldList(
            engine::Field("duration", &M::duration), engine::Field("durationMode", &M::durationMode),
            engine::Field("smoothMode", &M::smoothMode), engine::Field("rotationMode", &M::rotationMode),
            engine::Field("space", &M::space), engine::Field("resetRotationOnPlay", &M::resetRotationOnPlay),
            engine::Field("constantRotationAngle", &M::constantRotationAngle),
            engine::Field("maxConstantRotationAngle", &M::maxConstantRotationAngle),
            engine::Field("useMaxConstantRotationAngleForRange", &M::useMaxConstantRotationAngleForRange),
            engine::Field("fromRotationAngle", &M::fromRotationAngle), engine::Field("toRotationAngle", &M::toRotationAngle),
            engine::Field("delayBeforeStart", &M::delayBeforeStart),
            engine::Field("delayBeforeRotation", &M::delayBeforeRotation));
    }

private:
    void SetNextTarget(bool justStarted);
    // Turns toward the target; true when it is reached.
    bool Rotate(float deltaTime);
    engine::Quaternion CurrentRotation() const;
    void SetRotation(engine::Quaternion rotation) const;

    ModuleOwnerLink<AnimatedRotation> owner;
    bool isRotatingTo = true;
    engine::Quaternion rotateFromState = engine::Quaternion::Identity();
    float rotationT = 0;
    float remainingDelay = 0;
    bool hasMovementFromWaypointStarted = false;
    int completedWaypoints = -1;
    engine::Vector3 finalConstantRotationAngle = engine::Vector3::Zero();
    engine::AnimationCurve smoothCurve;
};
